// The page table: one object per page, in PageId order. A new page is one
// class (pages/<Name>Page.{h,cpp}) and one row here.
#include <utility>

#include "quenda3/pages/English1Page.h"
#include "quenda3/pages/English2Page.h"
#include "quenda3/pages/KeypadPage.h"
#include "quenda3/pages/Pinyin1Page.h"
#include "quenda3/pages/Pinyin2Page.h"
#include "quenda3/pages/PinyinPY3Page.h"
#include "quenda3/pages/RadicalPage.h"
#include "quenda3/pages/StandardKeyboardPage.h"
#include "quenda3/pages/StockKeypadPage.h"

namespace korvane {

PageTable MakePages() {
  PageTable pages{
      std::make_unique<StandardKeyboardPage>(), std::make_unique<KeypadPage>(),
      std::make_unique<StockKeypadPage>(),      std::make_unique<RadicalPage>(),
      std::make_unique<PinyinPY3Page>(),        std::make_unique<Pinyin2Page>(),
      std::make_unique<English2Page>(),         std::make_unique<English1Page>(),
      std::make_unique<Pinyin1Page>(),
  };
  return pages;
}

}  // namespace korvane
