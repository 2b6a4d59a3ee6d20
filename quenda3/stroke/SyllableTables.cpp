// The syllable tables of the composer: one per final group and one for its
// fallback. Each table keeps some spellings, corrects others (mostly 'v' to
// 'u') and empties every trial it does not name. Spellings are compared
// exactly, byte by byte and case-sensitively.
//
// The lists stand in their documented order; a sorted copy of each is built
// at compile time for the lookup.
#include "quenda3/stroke/SyllableTables.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace korvane::pinyin {

namespace {

// One exact rewrite: a trial equal to from is replaced as a whole by to. Both views point at
// string literals, which live as long as the program, so sorting or copying entries moves only the
// views and never the characters.
struct Correction {
  // The search key for lookups. It must be non-empty, unique within its table and absent from
  // kept, which WellFormed enforces.
  std::string_view from;
  // The replacement need not be in kept of the same table: the fallback table turns "xa" into
  // "xia" but does not keep "xia".
  std::string_view to;
};

// K and C are written out by hand at each table. A list longer than its count does not compile; a
// shorter one leaves default, empty entries behind, which WellFormed then rejects. C may be 0, as
// for ou and iu: the array is then empty and every loop or search over it ends at once.
template <size_t K, size_t C>
struct SyllableTable {
  // Spellings that Check lets through unchanged. Once Sorted has run they are in ascending byte
  // order, so capitals such as "N" come before the lower-case entries.
  std::array<std::string_view, K> kept;
  // Ordered by from alone after Sorted has run; to plays no part in the lookup.
  std::array<Correction, C> corrections;
};

// Takes the table by value and returns the reordered copy, so the lists can be written in any
// readable order. Check and WellFormed both rely on this order, so a new table has to pass through
// here first.
template <size_t K, size_t C>
constexpr SyllableTable<K, C> Sorted(SyllableTable<K, C> t) {
  // Check and WellFormed use binary search on kept, which gives meaningful answers only on a
  // sorted range.
  std::sort(t.kept.begin(), t.kept.end());
  // The comparison has to agree with the one in Check's lower_bound: both order by from, byte by
  // byte. Entries with equal from would end up in an unspecified order, but WellFormed refuses
  // such a table.
  std::sort(t.corrections.begin(), t.corrections.end(),
            [](const Correction& a, const Correction& b) { return a.from < b.from; });
  return t;
}

// Every slot of the fixed-size lists is filled (so the counts are exact), no
// spelling is both kept and corrected, no source is listed twice and no
// spelling is kept twice: then the order of the tests never matters.
template <size_t K, size_t C>
constexpr bool WellFormed(const SyllableTable<K, C>& t) {
  // A declared count that is too large shows up here: SyllableTable<12, 5> with eleven kept
  // spellings would hold one empty view. It would also make Check accept an empty trial.
  for (std::string_view k : t.kept) {
    if (k.empty()) return false;
  }
  // An empty to would make a successful correction look like a rejection, because callers read an
  // empty trial as "not accepted". An empty from is what a missing entry looks like.
  for (const Correction& c : t.corrections) {
    if (c.from.empty() || c.to.empty()) return false;
  }
  // Comparing neighbours is enough because equal spellings stand side by side in a sorted list, so
  // the argument must already have gone through Sorted. Starting at 1 keeps i - 1 in range and
  // skips lists of zero or one entry.
  for (size_t i = 1; i < K; ++i) {
    if (t.kept[i - 1] == t.kept[i]) return false;
  }
  // Two corrections with the same from could name different results, and the lookup would reach
  // only one of them.
  for (size_t i = 1; i < C; ++i) {
    if (t.corrections[i - 1].from == t.corrections[i].from) return false;
  }
  // Check looks at kept first, so a correction whose from is also kept would never be applied.
  for (const Correction& c : t.corrections) {
    if (std::binary_search(t.kept.begin(), t.kept.end(), c.from)) return false;
  }
  return true;
}

// Edits trial in place, and its emptiness afterwards is the verdict. With the table for final a,
// "gua" stays as it is, "gva" becomes "gua" and "wua" is emptied. An empty trial stays empty. The
// result is not meant to be checked again: a corrected spelling that the table does not keep would
// be emptied by a second call.
template <size_t K, size_t C>
void Check(const SyllableTable<K, C>& t, CString& trial) {
  // This view refers to trial's own characters, so it must not be read after trial is assigned or
  // cleared; each path below changes trial only after its last use of s.
  std::string_view s(trial);
  if (std::binary_search(t.kept.begin(), t.kept.end(), s)) return;
  // Finds the first correction whose from is not less than s, which may be a different spelling or
  // the end. In the table for final a, "jva" lands on "kva", so the equality test below is needed.
  // The lambda takes the entry first and the searched value second, as lower_bound requires.
  auto it = std::lower_bound(t.corrections.begin(), t.corrections.end(), s,
                             [](const Correction& c, std::string_view v) { return c.from < v; });
  // The end test has to come first: a trial sorting after every from, or a table without
  // corrections, yields end, which must not be dereferenced.
  if (it != t.corrections.end() && it->from == s) {
    trial = it->to;
    return;
  }
  // Emptying the trial tells ComposeSyllables to go on to its next candidate, or to the fallback
  // when none is left.
  trial.clear();
}

// Final a.
constexpr auto kTableA = Sorted(SyllableTable<12, 5>{
    {"dia", "ia", "jia", "lia", "xia", "qia",  //
     "gua", "hua", "kua", "shua", "zhua",      //
     "ua"},
    {{{"gva", "gua"}, {"hva", "hua"}, {"kva", "kua"}, {"shva", "shua"}, {"zhva", "zhua"}}},
});

// Final e.
constexpr auto kTableE = Sorted(SyllableTable<18, 7>{
    {"bie", "die", "ie", "jie", "lie", "mie", "nie", "pie", "qie", "tie", "xie",  //
     "jue", "lue", "que", "nue", "xue", "yue",                                    //
     "ue"},
    {{{"jve", "jue"},
      {"lve", "lue"},
      {"nve", "nue"},
      {"qve", "que"},
      {"xve", "xue"},
      {"yve", "yue"},
      {"ve", "ue"}}},
});

// Finals ou and iu.
constexpr auto kTableOu = Sorted(SyllableTable<27, 0>{
    {"chou", "cou", "dou", "fou",  "gou", "hou", "kou", "lou", "mou",  "nou",
     "pou",  "ou",  "rou", "shou", "sou", "tou", "you", "zou", "zhou",  //
     "diu",  "iu",  "jiu", "liu",  "miu", "xiu", "qiu", "niu"},
    {},
});

// Final o (iao, uo, ao).
constexpr auto kTableO = Sorted(SyllableTable<49, 15>{
    {"biao", "diao", "jiao", "liao", "miao", "niao", "piao", "qiao", "tiao", "xiao",  //
     "bao",  "cao",  "chao", "dao",  "gao",  "hao",  "kao",  "lao",  "mao",  "nao",
     "pao",  "rao",  "sao",  "shao", "tao",  "yao",  "zao",  "zhao",  //
     "chuo", "cuo",  "duo",  "guo",  "huo",  "kuo",  "luo",  "nuo",  "ruo",  "shuo",
     "tuo",  "suo",  "zhuo", "zuo",  //
     "ao",   "iao",  "uo",   "io",   "xio",  "jio",  "qio"},
    {{{"chvo", "chuo"},
      {"cvo", "cuo"},
      {"dvo", "duo"},
      {"gvo", "guo"},
      {"hvo", "huo"},
      {"kvo", "kuo"},
      {"lvo", "luo"},
      {"nvo", "nuo"},
      {"rvo", "ruo"},
      {"shvo", "shuo"},
      {"svo", "suo"},
      {"tvo", "tuo"},
      {"zhvo", "zhuo"},
      {"zvo", "zuo"},
      {"vo", "uo"}}},
});

// Finals uai, ai, ui, ei.
constexpr auto kTableAi = Sorted(SyllableTable<53, 20>{
    {"chuai", "guai", "huai", "kuai", "shuai", "uai", "zhuai",  //
     "ai",    "bai",  "cai",  "chai", "dai",   "gai", "hai",   "kai", "lai",
     "nai",   "mai",  "pai",  "sai",  "shai",  "tai", "wai",   "zai", "zhai",  //
     "cui",   "chui", "dui",  "gui",  "hui",   "kui", "shui",  "tui", "rui",
     "sui",   "ui",   "zui",  "zhui",  //
     "bei",   "dei",  "ei",   "fei",  "hei",   "gei", "lei",   "nei", "pei",
     "mei",   "shei", "tei",  "wei",  "zei",   "zhei"},
    {{{"chvai", "chuai"}, {"gvai", "guai"}, {"hvai", "huai"},   {"kvai", "kuai"},
      {"shvai", "shuai"}, {"vai", "uai"},   {"zhvai", "zhuai"}, {"chvi", "chui"},
      {"cvi", "cui"},     {"dvi", "dui"},   {"gvi", "gui"},     {"hvi", "hui"},
      {"kvi", "kui"},     {"rvi", "rui"},   {"shvi", "shui"},   {"svi", "sui"},
      {"tvi", "tui"},     {"vi", "ui"},     {"zvi", "zui"},     {"zhvi", "zhui"}}},
});

// Final ng.
constexpr auto kTableNg = Sorted(SyllableTable<86, 11>{
    {"ang",   "eng",  "ong",   "uang",                               //
     "bang",  "beng", "bing",                                        //
     "cang",  "ceng", "chang", "cheng", "chuang", "chong",  "cong",  //
     "dang",  "deng", "ding",  "dong",                               //
     "fang",  "feng",                                                //
     "gang",  "geng", "gong",  "guang",                              //
     "hang",  "heng", "hong",  "huang",                              //
     "iang",  "ing",  "iong",                                        //
     "jiang", "jing", "jiong",                                       //
     "kang",  "keng", "kong",  "kuang",                              //
     "lang",  "leng", "liang", "ling",  "long",                      //
     "mang",  "meng", "ming",                                        //
     "nang",  "neng", "niang", "nong",  "ning",   "ng",              //
     "pang",  "peng", "ping",                                        //
     "qiang", "qing", "qiong",                                       //
     "rang",  "reng", "rong",                                        //
     "sang",  "seng", "shang", "sheng", "song",   "shuang",          //
     "tang",  "teng", "ting",  "tong",                               //
     "wang",  "weng",                                                //
     "xiang", "xing", "xiong",                                       //
     "yang",  "ying", "yong",                                        //
     "zang",  "zeng", "zhang", "zheng", "zhong",  "zhuang", "zong"},
    {{{"vang", "uang"},
      {"chvang", "chuang"},
      {"gvang", "guang"},
      {"hvang", "huang"},
      {"jong", "jiong"},
      {"kvang", "kuang"},
      {"qong", "qiong"},
      {"rng", "rong"},
      {"shvang", "shuang"},
      {"xong", "xiong"},
      {"zhvang", "zhuang"}}},
});

// Final n.
constexpr auto kTableN = Sorted(SyllableTable<96, 41>{
    {"an",   "en",   "in",                                             //
     "ban",  "ben",  "bian", "bin",                                    //
     "can",  "cen",  "chan", "chen", "chuan", "chun", "cun",  "cuan",  //
     "dan",  "dian", "duan", "dun",                                    //
     "fan",  "fen",                                                    //
     "gan",  "gen",  "gun",  "guan",                                   //
     "han",  "hen",  "huan", "hun",                                    //
     "ian",                                                            //
     "jian", "jin",  "juan", "jun",                                    //
     "kan",  "ken",  "kuan", "kun",                                    //
     "lan",  "lian", "lin",  "luan", "lun",                            //
     "man",  "men",  "mian", "min",                                    //
     "nan",  "nen",  "nian", "nin",  "nuan",                           //
     "pan",  "pen",  "pian", "pin",                                    //
     "qian", "qin",  "quan", "qun",                                    //
     "ran",  "ren",  "ruan", "run",                                    //
     "san",  "sen",  "shan", "shen", "shuan", "shun", "suan", "sun",   //
     "tan",  "tian", "tuan", "tun",                                    //
     "uan",  "un",                                                     //
     "wan",  "wen",                                                    //
     "xian", "xin",  "xuan", "xun",                                    //
     "yan",  "yin",  "yuan", "yun",                                    //
     "zan",  "zen",  "zhan", "zhen", "zhuan", "zhun", "zuan", "zun"},
    {{{"chvan", "chuan"}, {"chvn", "chun"}, {"cvan", "cuan"},   {"cvn", "cun"},   {"dvan", "duan"},
      {"dvn", "dun"},     {"gvan", "guan"}, {"gvn", "gun"},     {"hvan", "huan"}, {"hvn", "hun"},
      {"jvan", "juan"},   {"jvn", "jun"},   {"kvan", "kuan"},   {"kvn", "kun"},   {"lvan", "luan"},
      {"lvn", "lun"},     {"nvan", "nuan"}, {"qvan", "quan"},   {"qvn", "qun"},   {"rvan", "ruan"},
      {"rven", "run"},    {"rvn", "run"},   {"shvan", "shuan"}, {"shvn", "shun"}, {"svan", "suan"},
      {"svn", "sun"},     {"tvan", "tuan"}, {"tvn", "tun"},     {"van", "uan"},   {"vn", "un"},
      {"wun", "wen"},     {"wuan", "wan"},  {"wn", "un"},       {"xvan", "xuan"}, {"xvn", "xun"},
      {"yvan", "yuan"},   {"yvn", "yun"},   {"zhvan", "zhuan"}, {"zhvn", "zhun"}, {"zvan", "zuan"},
      {"zvn", "zun"}}},
});

// The fallback: two- and three-letter spellings, single letters and bare
// initials.
constexpr auto kTableOther = Sorted(SyllableTable<182, 39>{
    {"er",                               //
     "an",  "en",  "in",  "un",  "on",   //
     "ang", "eng", "ing", "ung", "ong",  //
     "ie",  "ue",  "be",  "ce",  "che", "de",  "e",  "ee", "ge", "he",  "ke",  "le",  "me",
     "ne",  "pe",  "qe",  "re",  "se",  "she", "te", "we", "xe", "ye",  "ze",  "zhe", "fe",
     "je",  "oe",  "ae",  //
     "ui",  "ei",  "ai",  "bi",  "chi", "ci",  "di", "hi", "i",  "ji",  "li",  "mi",  "ni",
     "pi",  "qi",  "ri",  "shi", "si",  "ti",  "wi", "xi", "yi", "zhi", "zi",  "fi",  "gi",
     "ki",  "oi",  //
     "ao",  "io",  "uo",  "bo",  "fo",  "lo",  "mo", "o",  "oo", "po",  "to",  "wo",  "yo",
     "zo",  "co",  "do",  "eo",  "go",  "ho",  "ko", "no", "ro", "so",  "sho", "cho", "zho",
     "jio", "qio", "xio",  //
     "ou",  "iu",  "bu",  "chu", "cu",  "du",  "fu", "gu", "hu", "ju",  "ku",  "lu",  "mu",
     "nu",  "pu",  "qu",  "ru",  "shu", "su",  "tu", "uu", "wu", "xu",  "yu",  "zhu", "zu",
     "au",  "eu",        //
     "lv",  "nv",  "v",  //
     "ia",  "a",   "ba",  "ca",  "cha", "da",  "fa", "ga", "ha", "ka",  "la",  "ma",  "na",
     "pa",  "ra",  "sa",  "sha", "ta",  "ua",  "wa", "ya", "za", "zha", "aa",  "ea",  "oa",  //
     "ch",  "sh",  "zh",  "b",   "c",   "d",   "f",  "g",  "h",  "j",   "k",   "l",   "m",
     "n",   "p",   "q",   "r",   "s",   "w",   "t",  "x",  "y",  "z",   "u",   "N",   "G",
     "V",   "ng"},
    {{{"vn", "un"},  {"vng", "ung"}, {"ve", "ue"},   {"vi", "ui"}, {"ii", "i"},  {"vo", "uo"},
      {"jo", "jio"}, {"qo", "qio"},  {"xo", "xio"},  {"vu", "ru"}, {"iv", "iu"}, {"ov", "ou"},
      {"bv", "bu"},  {"chv", "chu"}, {"cv", "cu"},   {"dv", "du"}, {"ev", "er"}, {"fv", "fu"},
      {"gv", "gu"},  {"hv", "hu"},   {"jv", "ju"},   {"kv", "ku"}, {"mv", "mu"}, {"pv", "pu"},
      {"qv", "qu"},  {"rv", "ru"},   {"shv", "shu"}, {"sv", "su"}, {"tv", "tu"}, {"xv", "xu"},
      {"wv", "wu"},  {"yv", "yu"},   {"zhv", "zhu"}, {"zv", "zu"}, {"av", "au"}, {"va", "ua"},
      {"xa", "xia"}, {"ja", "jia"},  {"qa", "qia"}}},
});

// Runs at compile time, so a malformed list stops the build and costs nothing at run time. A new
// table is covered only once it is added here. The test does not look at whether a correction's to
// is kept, nor at whether a spelling is right.
static_assert(WellFormed(kTableA) && WellFormed(kTableE) && WellFormed(kTableOu) &&
              WellFormed(kTableO) && WellFormed(kTableAi) && WellFormed(kTableNg) &&
              WellFormed(kTableN) && WellFormed(kTableOther));

}  // namespace

// These wrappers give each table a plain void(CString&) function, the type that the composer's
// group list stores as a pointer. For this group at most one slot is filled, since both of its
// rules stop the scan, so a rejection here leads straight to the fallback.
void CheckSyllableA(CString& trial) { Check(kTableA, trial); }
void CheckSyllableE(CString& trial) { Check(kTableE, trial); }
// This table has no corrections, so a trial either stays unchanged or is emptied. The composer
// offers ou before iu: "jou" is emptied, then "jiu" is kept.
void CheckSyllableOu(CString& trial) { Check(kTableOu, trial); }
// Rejection drives the order of preference: for the letters u, a, o after b, "buo" is emptied and
// the next candidate, "bao", is kept.
void CheckSyllableO(CString& trial) { Check(kTableO, trial); }
void CheckSyllableAi(CString& trial) { Check(kTableAi, trial); }
// Some corrections here do more than turn v into u, such as "rven" to "run" and "wuan" to "wan",
// so a general letter replacement could not stand in for the list.
void CheckSyllableN(CString& trial) { Check(kTableN, trial); }
// A trial can come back longer than it went in: "jong" becomes "jiong" and "rng" becomes "rong".
void CheckSyllableNg(CString& trial) { Check(kTableNg, trial); }
// Belongs to no final group; ComposeSyllables calls it directly once no group candidate has been
// accepted. It reads only whether the trial comes back empty and then appends its own last letter
// to the initial, so the corrected text itself is not taken over.
void CheckSyllableOther(CString& trial) { Check(kTableOther, trial); }

}  // namespace korvane::pinyin
