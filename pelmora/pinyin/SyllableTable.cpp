// The pinyin syllable table: the keys the pinyin pad may type. A kept key is
// accepted as it stands; a respelled key is accepted as its value.
#include "pelmora/pinyin/SyllableTable.h"

#include <sstream>
#include <unordered_map>

namespace korvane::pelmora {
namespace {

// Kept keys, blank-separated.
const char kKeptKeys[] =
    "a ai an ang ao b ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu c ca "
    "cai can cang cao ce cen ceng ch cha chai chan chang chao che chen cheng chi chong chou "
    "chu chuai chuan chuang chui chun chuo ci cong cou cu cuan cui cun cuo d da dai dan dang "
    "dao de dei deng di dia dian diao die ding diu dong dou du duan dui dun duo e ei en eng "
    "er f fa fan fang fei fen feng fo fou fu g ga gai gan gang gao ge gei gen geng gong gou "
    "gu gua guai guan guang gui gun guo h ha hai han hang hao he hei hen heng hong hou hu hua "
    "huai huan huang hui hun huo i ia iang iao ie in ing iong iu j ji jia jian jiang jiao jie "
    "jin jing jiong jiu ju juan jue jun k ka kai kan kang kao ke ken keng kong kou ku kua "
    "kuai kuan kuang kui kun kuo l la lai lan lang lao le lei leng li lia lian liang liao lie "
    "lin ling liu lo long lou lu luan lue lun luo lv m ma mai man mang mao me mei men meng mi "
    "mian miao mie min ming miu mo mou mu n na nai nan nang nao ne nei nen neng ng ni nian "
    "niang niao nie nin ning niu nong nou nu nuan nue nuo nv o ong ou p pa pai pan pang pao "
    "pei pen peng pi pian piao pie pin ping po pou pu q qi qia qian qiang qiao qie qin qing "
    "qiong qiu qu quan que qun r ran rang rao re ren reng ri rong rou ru ruan rui run ruo s "
    "sa sai san sang sao se sen seng sh sha shai shan shang shao she shei shen sheng shi shou "
    "shu shua shuai shuan shuang shui shun shuo si song sou su suan sui sun suo t ta tai tan "
    "tang tao te tei teng ti tian tiao tie ting tong tou tu tuan tui tun tuo u ua uai uan "
    "uang ui un uo w wa wai wan wang wei wen weng wo wu x xi xia xian xiang xiao xie xin xing "
    "xiong xiu xu xuan xue xun y ya yan yang yao ye yi yin ying yo yong you yu yuan yue yun z "
    "za zai zan zang zao ze zei zen zeng zh zha zhai zhan zhang zhao zhe zhei zhen zheng zhi "
    "zhong zhou zhu zhua zhuai zhuan zhuang zhui zhun zhuo zi zong zou zu zuan zui zun zuo ";

// Keys whose one letter v stands for u.
const char kVFormKeys[] =
    "bv chov chv chvai chvan chvang chvi chvn chvo cov cv cvan cvi cvn cvo div dov dv dvan "
    "dvi dvn dvo fov fv gov gv gvai gvan gvang gvi gvn gvo hov hv hva hvai hvan hvang hvi hvn "
    "hvo iv jiv jv jvan jve jvn kov kv kva kvai kvan kvang kvi kvn kvo lvan lve lvn lvo miv "
    "mov mv nvan nve nvo pov pv qiv qv qvan qve qvn rov rv rvn rvo shov shv shva shvai shvan "
    "shvang shvi shvn shvo sov sv svan svi svn svo tov tv tvan tvi tvn tvo wv xv xvan xve xvn "
    "yov yv yvan yve yvn zhov zhv zhva zhvai zhvan zhvang zhvi zhvn zhvo zov zv zvan zvi zvn "
    "zvo ";

// Shortcuts for syllables beginning with r.
const std::pair<const char*, const char*> kRForms[] = {
    {"ra", "rao"}, {"rng", "rong"}, {"rvan", "ran"}, {"rven", "ren"},
    {"rvi", "ri"}, {"riv", "rui"},  {"rnv", "rou"},
};

// Merges the three lists into one map from typed key to accepted form. emplace leaves an existing
// entry alone, so the order ranks the lists: a key repeated in a later list would keep its earlier
// form.
std::unordered_map<std::string, std::string> BuildTable() {
  std::unordered_map<std::string, std::string> table;
  std::istringstream kept(kKeptKeys);
  // Extraction splits on blanks, so each line of the literal must end in one; otherwise its last
  // key would fuse with the first key of the next line.
  for (std::string key; kept >> key;) table.emplace(key, key);
  std::istringstream vforms(kVFormKeys);
  for (std::string key; vforms >> key;) {
    std::string value = key;
    // Only the first v is replaced: "hvang" becomes "huang", "jiv" becomes "jiu". Every key in
    // this list must contain a v, since find would otherwise return npos and the index would run
    // far outside the string. "lv" and "nv" are in the kept list instead, so they keep their v.
    value[value.find('v')] = 'u';
    table.emplace(key, value);
  }
  // These need explicit values because swapping v for u would give the wrong result: "riv" stands
  // for "rui", not "riu", and "rven" drops the v to give "ren".
  for (const auto& [key, value] : kRForms) table.emplace(key, value);
  return table;
}

}  // namespace

const std::unordered_map<std::string, std::string>& SyllableTable() {
  // Built on the first call and shared by all later ones; the returned reference stays valid until
  // static objects are destroyed at exit.
  static const std::unordered_map<std::string, std::string> table = BuildTable();
  return table;
}

// Works in place with a single lookup. Every accepted form is itself a kept key, so normalizing a
// result again leaves it unchanged.
void NormalizeSyllable(std::string& candidate) {
  // "ev" is in none of the lists, so it must be turned into the kept key "er" before the lookup.
  if (candidate == "ev") candidate = "er";
  const auto& table = SyllableTable();
  auto it = table.find(candidate);
  // An empty candidate is never a key, so it stays empty.
  candidate = it == table.end() ? std::string() : it->second;
}

}  // namespace korvane::pelmora
