// The fifteen lookup exports of liblorvex004a, in ordinal order (the order of
// their names compared without regard to case). One export per HeadCode; the
// stem names the key-group file under data/lorvex004a/.
#pragma once

// X(ordinal, name, HeadCode, file stem)
#define LORVEX004A_EXPORTS(X)                    \
  X(1, get_ChineseData_p_aa_5_m004, "l", "l")   \
  X(2, get_ChineseData_p_bb_5_m004, "m", "m")   \
  X(3, get_ChineseData_p_cc_5_m004, "n", "n")   \
  X(4, get_ChineseData_p_dd_5_m004, "o", "o")   \
  X(5, get_ChineseData_p_ee_5_m004, "p", "p")   \
  X(6, get_ChineseData_p_ff_5_m004, "q", "q")   \
  X(7, get_ChineseData_p_gg_5_m004, "r", "r")   \
  X(8, get_ChineseData_p_H4_2_m004, "4", "sh")  \
  X(9, get_ChineseData_p_hh_5_m004, "s", "s")   \
  X(10, get_ChineseData_p_ii_5_m004, "t", "t")  \
  X(11, get_ChineseData_p_ll_5_m004, "w", "w")  \
  X(12, get_ChineseData_p_mm_5_m004, "x", "x")  \
  X(13, get_ChineseData_p_nn_5_m004, "y", "y")  \
  X(14, get_ChineseData_p_O0_2_m004, "0", "zh") \
  X(15, get_ChineseData_p_oo_5_m004, "z", "z")

namespace lorvex004a {

inline constexpr int kExportCount = 15;

struct ExportInfo {
  int ordinal;
  const char* name;
  const char* headCode;
  const char* stem;
};

#define LORVEX004A_EXPORT_INFO(ordinal, name, head, stem) ExportInfo{ordinal, #name, head, stem},
inline constexpr ExportInfo kExports[kExportCount] = {LORVEX004A_EXPORTS(LORVEX004A_EXPORT_INFO)};
#undef LORVEX004A_EXPORT_INFO

}  // namespace lorvex004a
