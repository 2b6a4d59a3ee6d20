// The pinyin syllable table: every one of its 579 keys is accepted in its
// own form or respelled, and nothing else gets through.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "pelmora/pinyin/SyllableTable.h"

namespace korvane::pelmora {
namespace {

// Splits on runs of whitespace, so each line of the lists below has to end in a space: adjacent
// literals are joined, and without it "ca" and "cai" would be read as the one word "cacai".
std::vector<std::string> Words(const char* text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Accepted as they stand.
const char kKept[] =
    "a ai an ang ao b ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu c ca "
    "cai can cang cao ce cen ceng ch cha chai chan chang chao che chen cheng chi chong chou "
    "chu chuai chuan chuang chui chun chuo ci cong cou cu cuan cui cun cuo d da dai dan "
    "dang dao de dei deng di dia dian diao die ding diu dong dou du duan dui dun duo e ei "
    "en eng er f fa fan fang fei fen feng fo fou fu g ga gai gan gang gao ge gei gen geng "
    "gong gou gu gua guai guan guang gui gun guo h ha hai han hang hao he hei hen heng hong "
    "hou hu hua huai huan huang hui hun huo i ia iang iao ie in ing iong iu j ji jia jian "
    "jiang jiao jie jin jing jiong jiu ju juan jue jun k ka kai kan kang kao ke ken keng "
    "kong kou ku kua kuai kuan kuang kui kun kuo l la lai lan lang lao le lei leng li lia "
    "lian liang liao lie lin ling liu lo long lou lu luan lue lun luo lv m ma mai man mang "
    "mao me mei men meng mi mian miao mie min ming miu mo mou mu n na nai nan nang nao ne "
    "nei nen neng ng ni nian niang niao nie nin ning niu nong nou nu nuan nue nuo nv o ong "
    "ou p pa pai pan pang pao pei pen peng pi pian piao pie pin ping po pou pu q qi qia "
    "qian qiang qiao qie qin qing qiong qiu qu quan que qun r ran rang rao re ren reng ri "
    "rong rou ru ruan rui run ruo s sa sai san sang sao se sen seng sh sha shai shan shang "
    "shao she shei shen sheng shi shou shu shua shuai shuan shuang shui shun shuo si song "
    "sou su suan sui sun suo t ta tai tan tang tao te tei teng ti tian tiao tie ting tong "
    "tou tu tuan tui tun tuo u ua uai uan uang ui un uo w wa wai wan wang wei wen weng wo "
    "wu x xi xia xian xiang xiao xie xin xing xiong xiu xu xuan xue xun y ya yan yang yao "
    "ye yi yin ying yo yong you yu yuan yue yun z za zai zan zang zao ze zei zen zeng zh "
    "zha zhai zhan zhang zhao zhe zhei zhen zheng zhi zhong zhou zhu zhua zhuai zhuan "
    "zhuang zhui zhun zhuo zi zong zou zu zuan zui zun zuo ";

// key=value
const char kRespelled[] =
    "bv=bu chov=chou chv=chu chvai=chuai chvan=chuan chvang=chuang chvi=chui chvn=chun "
    "chvo=chuo cov=cou cv=cu cvan=cuan cvi=cui cvn=cun cvo=cuo div=diu dov=dou dv=du "
    "dvan=duan dvi=dui dvn=dun dvo=duo fov=fou fv=fu gov=gou gv=gu gvai=guai gvan=guan "
    "gvang=guang gvi=gui gvn=gun gvo=guo hov=hou hv=hu hva=hua hvai=huai hvan=huan "
    "hvang=huang hvi=hui hvn=hun hvo=huo iv=iu jiv=jiu jv=ju jvan=juan jve=jue jvn=jun "
    "kov=kou kv=ku kva=kua kvai=kuai kvan=kuan kvang=kuang kvi=kui kvn=kun kvo=kuo "
    "lvan=luan lve=lue lvn=lun lvo=luo miv=miu mov=mou mv=mu nvan=nuan nve=nue nvo=nuo "
    "pov=pou pv=pu qiv=qiu qv=qu qvan=quan qve=que qvn=qun rov=rou rv=ru rvn=run rvo=ruo "
    "shov=shou shv=shu shva=shua shvai=shuai shvan=shuan shvang=shuang shvi=shui shvn=shun "
    "shvo=shuo sov=sou sv=su svan=suan svi=sui svn=sun svo=suo tov=tou tv=tu tvan=tuan "
    "tvi=tui tvn=tun tvo=tuo wv=wu xv=xu xvan=xuan xve=xue xvn=xun yov=you yv=yu yvan=yuan "
    "yve=yue yvn=yun zhov=zhou zhv=zhu zhva=zhua zhvai=zhuai zhvan=zhuan zhvang=zhuang "
    "zhvi=zhui zhvn=zhun zhvo=zhuo zov=zou zv=zu zvan=zuan zvi=zui zvn=zun zvo=zuo ra=rao "
    "rng=rong rvan=ran rven=ren rvi=ri riv=rui rnv=rou ";

TEST(SyllableTable, EveryKeptKeyIsAcceptedAsItStands) {
  std::vector<std::string> kept = Words(kKept);
  // The loop checks only the words it is given, so one lost or fused in the list would go
  // unnoticed without this count. Duplicates still count here; HoldsExactlyTheListedKeys rules
  // them out.
  ASSERT_EQ(kept.size(), 449u);
  for (const std::string& key : kept) {
    std::string candidate = key;
    NormalizeSyllable(candidate);
    EXPECT_EQ(candidate, key);
  }
}

// Most pairs put u for v, but the last few under r break that pattern: rvan becomes ran, not ruan,
// and ra, which has no v, becomes rao. Swapping the letters can't stand in for the list.
TEST(SyllableTable, EveryRespelledKeyBecomesAKeptKey) {
  std::vector<std::string> pairs = Words(kRespelled);
  ASSERT_EQ(pairs.size(), 130u);
  std::vector<std::string> keptList = Words(kKept);
  std::set<std::string> kept(keptList.begin(), keptList.end());
  for (const std::string& pair : pairs) {
    // In "chov=chou" the '=' is at 4, so the key is characters 0 to 3 and the value starts at 5.
    // Without an '=', npos + 1 wraps to 0 and the whole word becomes both key and value.
    std::string key = pair.substr(0, pair.find('='));
    std::string value = pair.substr(pair.find('=') + 1);
    std::string candidate = key;
    NormalizeSyllable(candidate);
    EXPECT_EQ(candidate, value) << key;
    // The result has to be a key that stands as it is, so normalizing it again changes nothing.
    EXPECT_TRUE(kept.count(value)) << value;
  }
}

TEST(SyllableTable, HoldsExactlyTheListedKeys) {
  std::set<std::string> listed;
  for (const std::string& k : Words(kKept)) listed.insert(k);
  for (const std::string& p : Words(kRespelled)) listed.insert(p.substr(0, p.find('=')));
  // 449 kept and 130 respelled keys make 579 only if none is repeated within a list or shared by
  // both, since the set drops second copies.
  ASSERT_EQ(listed.size(), 579u);
  std::set<std::string> keys;
  for (const auto& [key, value] : SyllableTable()) keys.insert(key);
  EXPECT_EQ(keys, listed);
}

// A rejected string comes back empty, as does empty input. ev is in neither list, so with the
// table holding exactly those keys, its change to er has to come from outside the table.
TEST(SyllableTable, OtherStringsAreRejectedAndEvIsEr) {
  // Near misses matter most here: liv fails although div and jiv are respelled, dng fails although
  // rng becomes rong, and a capital or a trailing space is enough to reject. rv turns into ru
  // while lv and nv keep their v.
  const std::pair<const char*, const char*> cases[] = {
      {"ev", "er"}, {"er", "er"}, {"", ""},     {"Zong", ""},   {"BA", ""},   {"xong", ""},
      {"bii", ""},  {"dng", ""},  {"liv", ""},  {"gua ", ""},   {"zh", "zh"}, {"b", "b"},
      {"lv", "lv"}, {"nv", "nv"}, {"rv", "ru"}, {"rov", "rou"}, {"evv", ""},  {"zhuangg", ""},
  };
  for (const auto& [in, out] : cases) {
    std::string candidate = in;
    NormalizeSyllable(candidate);
    EXPECT_EQ(candidate, out) << in;
  }
}

}  // namespace
}  // namespace korvane::pelmora
