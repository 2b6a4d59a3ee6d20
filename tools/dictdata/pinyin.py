"""Toneless pinyin spelling: lower case, no tone marks, "v" for u-umlaut
(lv, nv), except in lue and nue, which the composer of the strokes writes so."""

import unicodedata

# Mandarin syllables in that spelling, by initial (zero initial first).
_SYLLABLES_BY_INITIAL = {
    "": "a ai an ang ao e ei en eng er o ou "
        "yi ya yao ye you yan yang yin ying yong yu yue yuan yun yo "
        "wu wa wo wai wei wan wang wen weng",
    "b": "ba bo bai bei bao ban ben bang beng bi biao bie bian bin bing bu",
    "p": "pa po pai pei pao pou pan pen pang peng pi piao pie pian pin ping pu",
    "m": "ma mo me mai mei mao mou man men mang meng mi miao mie miu mian min ming mu",
    "f": "fa fo fei fou fan fen fang feng fu",
    "d": "da de dai dei dao dou dan den dang deng dong di dia diao die diu dian ding "
         "du duo dui duan dun",
    "t": "ta te tai tei tao tou tan tang teng tong ti tiao tie tian ting tu tuo tui tuan tun",
    "n": "na ne nai nei nao nou nan nen nang neng nong ni niao nie niu nian nin niang ning "
         "nu nuo nuan nun nv nue",
    "l": "la le lo lai lei lao lou lan lang leng long li lia liao lie liu lian lin liang ling "
         "lu luo luan lun lv lue",
    "g": "ga ge gai gei gao gou gan gen gang geng gong gu gua guo guai gui guan gun guang",
    "k": "ka ke kai kei kao kou kan ken kang keng kong ku kua kuo kuai kui kuan kun kuang",
    "h": "ha he hai hei hao hou han hen hang heng hong hu hua huo huai hui huan hun huang",
    "j": "ji jia jiao jie jiu jian jin jiang jing jiong ju jue juan jun",
    "q": "qi qia qiao qie qiu qian qin qiang qing qiong qu que quan qun",
    "x": "xi xia xiao xie xiu xian xin xiang xing xiong xu xue xuan xun",
    "zh": "zha zhe zhi zhai zhei zhao zhou zhan zhen zhang zheng zhong zhu zhua zhuo zhuai "
          "zhui zhuan zhun zhuang",
    "ch": "cha che chi chai chao chou chan chen chang cheng chong chu chua chuo chuai chui "
          "chuan chun chuang",
    "sh": "sha she shi shai shei shao shou shan shen shang sheng shu shua shuo shuai shui "
          "shuan shun shuang",
    "r": "re ri rao rou ran ren rang reng rong ru rua ruo rui ruan run",
    "z": "za ze zi zai zei zao zou zan zen zang zeng zong zu zuo zui zuan zun",
    "c": "ca ce ci cai cao cou can cen cang ceng cong cu cuo cui cuan cun",
    "s": "sa se si sai sao sou san sen sang seng song su suo sui suan sun",
}

SYLLABLES = frozenset(s for group in _SYLLABLES_BY_INITIAL.values() for s in group.split())


def toneless(text):
    """'lǜ' -> 'lv', 'Zhōng' -> 'zhong', 'ê̄' -> 'e', 'lüè' -> 'lue'."""
    decomposed = unicodedata.normalize("NFD", text.strip().lower())
    decomposed = decomposed.replace("u\u0308", "v")
    plain = "".join(c for c in decomposed if not unicodedata.combining(c))
    return normalise_syllable(plain.replace("ü", "v"))


def normalise_syllable(syllable):
    """A toneless syllable as other sources spell it, in this spelling
    ('lve' and 'lüe' -> 'lue', 'nve' -> 'nue'; 'lv' stays)."""
    s = syllable.replace("ü", "v")
    if s in ("lve", "nve"):
        s = s[0] + "ue"
    return s


def is_syllable(s):
    return s in SYLLABLES
