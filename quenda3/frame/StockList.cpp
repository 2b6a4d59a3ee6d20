// The built-in stock quick list, used when the stock list file gives no
// line: 59 entries, each a six-digit security code, a blank and the name, in
// GBK. Entries 31 to 59 repeat entries 2 to 30.
#include <iterator>

#include "quenda3/frame/MainFrame.h"

namespace korvane {

namespace {

const char* const kBuiltInStocks[] = {
    "600362 \xbd\xad\xce\xf7\xcd\xad\xd2\xb5",  // 600362 江西铜业
    "000959 \xca\xd7\xb8\xd6\xb9\xc9\xb7\xdd",  // 000959 首钢股份
    "000630 \xcd\xad\xc1\xea\xd3\xd0\xc9\xab",  // 000630 铜陵有色
    "002160 \xb3\xa3\xc2\xc1\xb9\xc9\xb7\xdd",  // 002160 常铝股份
    "002644 \xb7\xf0\xb4\xc8\xd6\xc6\xd2\xa9",  // 002644 佛慈制药
    "600578 \xbe\xa9\xc4\xdc\xb5\xe7\xc1\xa6",  // 600578 京能电力
    "000157 \xd6\xd0\xc1\xaa\xd6\xd8\xbf\xc6",  // 000157 中联重科
    "000920 \xc4\xcf\xb7\xbd\xbb\xe3\xcd\xa8",  // 000920 南方汇通
    "601058 \xc8\xfc\xc2\xd6\xbd\xf0\xd3\xee",  // 601058 赛轮金宇
    "000709 \xba\xd3\xb8\xd6\xb9\xc9\xb7\xdd",  // 000709 河钢股份
    "600149 ST\xb7\xbb\xd5\xb9",                // 600149 ST坊展
    "000521 \xb3\xa4\xba\xe7\xc3\xc0\xc1\xe2",  // 000521 长虹美菱
    "600057 \xcf\xc3\xc3\xc5\xcf\xf3\xd3\xec",  // 600057 厦门象屿
    "001965 \xd5\xd0\xc9\xcc\xb9\xab\xc2\xb7",  // 001965 招商公路
    "000807 \xd4\xc6\xc2\xc1\xb9\xc9\xb7\xdd",  // 000807 云铝股份
    "600691 \xd1\xf4\xc3\xba\xbb\xaf\xb9\xa4",  // 600691 阳煤化工
    "300150 \xca\xc0\xbc\xcd\xc8\xf0\xb6\xfb",  // 300150 世纪瑞尔
    "601969 \xba\xa3\xc4\xcf\xbf\xf3\xd2\xb5",  // 601969 海南矿业
    "600238 *ST\xd2\xac\xb5\xba",               // 600238 *ST椰岛
    "000979 \xd6\xd0\xba\xeb\xb9\xc9\xb7\xdd",  // 000979 中弘股份
    "300120 \xbe\xad\xce\xb3\xb5\xe7\xb2\xc4",  // 300120 经纬电材
    "002280 \xc1\xaa\xc2\xe7\xbb\xa5\xb6\xaf",  // 002280 联络互动
    "601099 \xcc\xab\xc6\xbd\xd1\xf3",          // 601099 太平洋
    "000878 \xd4\xc6\xc4\xcf\xcd\xad\xd2\xb5",  // 000878 云南铜业
    "601899 \xd7\xcf\xbd\xf0\xbf\xf3\xd2\xb5",  // 601899 紫金矿业
    "000767 \xd5\xc4\xd4\xf3\xb5\xe7\xc1\xa6",  // 000767 漳泽电力
    "600369 \xce\xf7\xc4\xcf\xd6\xa4\xc8\xaf",  // 600369 西南证券
    "000767 \xd5\xc4\xd4\xf3\xb5\xe7\xc1\xa6",  // 000767 漳泽电力
    "600177 \xd1\xc5\xb8\xea\xb6\xfb",          // 600177 雅戈尔
    "000886 \xba\xa3\xc4\xcf\xb8\xdf\xcb\xd9",  // 000886 海南高速
};

}  // namespace

void CMainFrame::LoadDefaultStockList() {
  CStringArray entries = Bars().StockList();
  for (const char* entry : kBuiltInStocks) entries.push_back(entry);
  for (auto entry = std::begin(kBuiltInStocks) + 1; entry != std::end(kBuiltInStocks); ++entry) {
    entries.push_back(*entry);
  }
  Bars().SetStockList(std::move(entries));
}

}  // namespace korvane
