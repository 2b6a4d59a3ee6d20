// The path-to-code rewrite rules: the ordered replacements that turn the
// letter paths a stroke leaves in the Composition ("a-n-g") into compact
// finals ("aG"), c/s/z with h into the initials C/S/Z, put back the syllable
// boundaries that an upper-case final reveals (NAN to N-AN), and give j, q, x
// the i of their final before oG.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace korvane {

struct PathRule {
  std::string_view from;
  std::string_view to;
};

inline constexpr std::size_t kPathRuleCount = 215;

// In their order of application; a text appears again where a later rule
// must also catch what the rules in between produced.
extern const std::array<PathRule, kPathRuleCount> PathToCodeRules;

namespace lookup {

// Applies the rules to the composition, in their order.
void ApplyPathToCodeRules(std::string& composition);

}  // namespace lookup

}  // namespace korvane
