// Per-syllable candidates: the single characters of one composed syllable
// from the character library, or the common characters of its initial when
// no record fits. The file is compiled with a GBK execution character set:
// its strings are GBK bytes.
#include "quenda3/lookup/SyllableCandidates.h"

#include <string_view>

#include "common/ByteString.h"
#include "quenda3/frame/MainFrame.h"
#include "quenda3/lookup/LookupSteps.h"

namespace korvane {

namespace {

struct CommonRow {
  std::string_view key;         // one character; empty for the default row
  std::string_view characters;  // GBK, two bytes each, in fallback order
};

// The rows a to z, then Z (zh), S (sh), C (ch), then the default row.
constexpr CommonRow kCommonChars[] = {
    {"a", "按案安暗啊爱矮奥熬"},                              // 9
    {"b", "不部步被北八把百白宝包比笔别憋本半办播波帮崩"},    // 22
    {"c", "出处除次此词策测拆菜才猜财凑粗醋错搓惨残层曾藏"},  // 23
    {"d", "的地得大打带待但单当党等灯定顶都豆斗多躲跌爹"},    // 22
    {"e", "而二儿尔耳额饿恶恩诶"},                            // 10
    {"f", "否法发反饭放方房飞费分份封风付副服"},              // 17
    {"g", "个各歌给根跟更改该干感敢刚港沟过高国"},            // 18
    {"h", "或好号耗会还换坏和何很恨横黑混"},                  // 15
    {"i", "一亿呀不的而我有在是"},                            // 10
    {"j", "就酒久驾加家接借举脚"},                            // 10
    {"k", "看卡康抗可课口扩快块亏肯狂"},                      // 13
    {"l", "了乐来赖类累楼漏落罗乱轮蓝啦列"},                  // 15
    {"m", "没每们买卖妈吗马母某满灭美木"},                    // 14
    {"n", "你内那拿能难男那挪怒奴捏闹奶呢"},                  // 15
    {"o", "偶呕欧藕噢哦不的而我有在是"},                      // 13
    {"p", "拼品爬怕盘判拍派配盆碰胖破剖普皮撇"},              // 17
    {"q", "去取其起求恰巧且切球求期起"},                      // 13
    {"r", "人热肉弱然染日入润荣容扰"},                        // 12
    {"s", "散撒色身死思搜素所孙三森损塞"},                    // 14
    {"t", "听头他她态逃脱特谈糖疼提贴吞"},                    // 14
    {"u", "母偶欧呕不的而我有在是"},                          // 11
    {"v", "为呕不的而我有在是"},                              // 9
    {"w", "我无物为万网问窝挖哇外歪玩王胃位文翁"},            // 18
    {"x", "想小向下写些新笑夏乡洗许些修寻秀"},                // 16
    {"y", "要也有由又与于牙药叶眼晕云以页压运盐"},            // 18
    {"z", "在杂怎字子载再则责贼赞咱曾藏脏尊"},                // 16
    {"Z", "在这正主住张真站整之至占扎炸寨宅长轴桌"},          // 19
    {"S", "是时水设手说上双杀晒山闪射谁身生收束数树顺"},      // 21
    {"C", "出处差柴拆产常长窗车抽传吃陈程春吹纯"},            // 18
    {"", "的不没为在看按就出是个了而想否或你我去人"},         // 20
};

}  // namespace

namespace lookup {

void CommonCharsForInitial(const CString& code, CString& characters) {
  const CString first = Left(code, 1);
  for (const CommonRow& row : kCommonChars) {
    if (row.key.empty() || (!first.empty() && first == row.key)) {
      characters = row.characters;
      return;
    }
  }
}

}  // namespace lookup

void CMainFrame::LookupSyllableCandidates(const CString& first, const CString& last,
                                          CStringArray& records, CStringArray& result,
                                          const CString& syllable, const CString& marked) {
  AppendMarkerLetters(marked);

  CString firstKey;
  CString lastKey;
  MakeLibraryKeys(first, last, firstKey, lastKey);
  // The records are read into the lookups' buffer; `records` stays empty.
  records.clear();
  dictionary::CandidateRecordBuffer& found = CandidateLookups.records;
  found.clear();
  CString filterCode = syllable;
  SpellFilterCode(filterCode);
  // Records whose code letters the check refuses are not kept.
  const lookup::CodeLetterCheck check(filterCode);
  found.refuseLetters = check.Test();
  struct Forget {
    dictionary::CandidateRecordBuffer& found;
    ~Forget() { found.refuseLetters = nullptr; }
  } forget{found};
  QueryWordLibraries(1, firstKey, lastKey, found);

  UnpackedRecord r;
  for (size_t i = 0; i < found.size(); ++i) {
    const std::string_view record = found[i];
    if (check.Foreign(record)) continue;
    UnpackRecord(record, r);
    if (check.ForeignLetterIn(r.pinyin) || InnerLettersInOrder(filterCode, r.pinyin) != 1) {
      continue;
    }
    ExpandWeightLetter(r.weight);
    AppendEntry(r, result);
  }

  if (!result.empty()) {
    SortByWeight(result);
    return;
  }
  // Nothing fits: the common characters of the initial, in row order.
  CString characters;
  CommonCharsForInitial(first, characters);
  const CString head = Left(first, 1);
  for (size_t i = 0; i + 1 < characters.size(); i += 2) {
    result.push_back(head + '-' + characters.substr(i, 2) + "\t1");
  }
}

}  // namespace korvane
