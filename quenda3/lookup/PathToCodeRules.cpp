/*
 * Turns the letter paths of a composition into compact codes by running one ordered table of text
 * replacements over the string, in place. The rules first join paths into finals, then fold c, s
 * and z with h into one capital, then put dashes back before upper-case finals, and last add an i
 * after j, q or x before oG. Each group works on what the groups before it left, so the order of
 * the table is part of its meaning. For example, "z-h-a-n-g" becomes "z-h-aG" and then "Z-aG".
 */
#include "quenda3/lookup/PathToCodeRules.h"

#include "common/ByteString.h"
#include "quenda3/lookup/PathToCodeRules.h"

namespace korvane {

// Moving a rule can change results even when its text stays the same. "i-a-N" first becomes
// "iA-N", and the later "A-N" rule makes it "iaN"; with "a-N" run first it would go through "i-aN"
// and "iAN" to "i-AN". The boundary rules must follow the joins, since "i-A" would otherwise close
// the dash that "iAN" to "i-AN" puts in. Change kPathRuleCount with the number of entries: too
// many do not compile, and too few leave empty rules at the end.
const std::array<PathRule, kPathRuleCount> PathToCodeRules = {{
    // Letter paths joined into finals (rules 1-144).
    {"E-r", "-EV"}, {"-e-r", "-EV"},
    {"E-N", "eN"}, {"e-N", "eN"},
    {"e-i", "eI"}, {"E-i", "eI"},
    {"e-n-g", "eG"}, {"E-n-g", "eG"}, {"e-G", "eG"}, {"E-G", "eG"},
    {"e-V", "-EV"}, {"E-V", "-EV"}, {"e-v", "-EV"}, {"E-v", "-EV"},
    {"i-a", "iA"}, {"I-a", "iA"}, {"I-A", "iA"}, {"i-A", "iA"},
    {"i-a-N", "iaN"}, {"i-A-N", "iaN"}, {"I-a-N", "iaN"}, {"I-A-N", "iaN"},
    {"i-a-n-g", "iaG"}, {"i-A-n-g", "iaG"}, {"I-A-n-g", "iaG"}, {"I-a-n-g", "iaG"},
    {"I-A-n-g", "iaG"}, {"i-aG", "iaG"}, {"i-AG", "iaG"}, {"I-AG", "iaG"}, {"I-aG", "iaG"},
    {"i-N", "iN"}, {"I-N", "iN"},
    {"i-a", "iA"}, {"I-a", "iA"}, {"i-A", "iA"},
    {"i-a-o", "iaO"}, {"I-a-o", "iaO"}, {"i-a-O", "iaO"}, {"i-A-o", "iaO"},
    {"I-a-O", "iaO"}, {"I-A-o", "iaO"}, {"i-A-O", "iaO"}, {"I-A-O", "iaO"},
    {"i-e", "iE"}, {"I-e", "iE"}, {"I-E", "iE"},
    {"i-e-N", "iN"}, {"I-e-N", "iN"}, {"I-E-N", "iN"}, {"I-E-N", "iN"},
    {"i-e-n-g", "iG"}, {"I-e-n-g", "iG"}, {"i-E-n-g", "iG"}, {"I-E-n-g", "iG"},
    {"I-G", "iG"}, {"i-G", "iG"}, {"i-n-g", "iG"}, {"I-n-g", "iG"},
    {"i-u", "iU"}, {"I-u", "iU"}, {"I-U", "iU"}, {"i-U", "iU"},
    {"i-u-N", "iuN"},
    {"i-V", "iU"}, {"I-V", "iU"}, {"I-v", "iU"}, {"i-v", "iU"},
    {"i-N", "iN"}, {"I-N", "iN"},
    {"i-o-n-g", "ioG"}, {"I-o-n-g", "ioG"}, {"i-O-n-g", "ioG"}, {"I-O-n-g", "ioG"},
    {"o-u", "oU"}, {"O-u", "oU"}, {"o-U", "oU"}, {"O-U", "oU"},
    {"o-N", "oN"}, {"O-N", "oN"},
    {"O-G", "oG"}, {"o-n-g", "oG"}, {"O-n-g", "oG"},
    {"o-V", "oU"}, {"O-V", "oU"},
    {"o-G", "oG"},
    {"a-o", "aO"}, {"A-o", "aO"},
    {"a-N", "aN"}, {"A-N", "aN"},
    {"a-n-g", "aG"}, {"A-n-g", "aG"}, {"a-G", "aG"}, {"A-G", "aG"},
    {"u-n-g", "uG"}, {"U-n-g", "uG"}, {"u-e-n-g", "uG"}, {"U-e-n-g", "uG"},
    {"u-E-n-g", "uG"}, {"U-E-n-g", "uG"}, {"u-G", "uG"}, {"U-G", "uG"},
    {"u-e", "uE"}, {"U-e", "uE"}, {"U-E", "uE"}, {"u-E", "uE"},
    {"u-i", "uI"}, {"U-i", "uI"}, {"u-I", "uI"}, {"U-I", "uI"},
    {"u-N", "uN"}, {"U-N", "uN"},
    {"u-a", "uA"}, {"U-a", "uA"}, {"u-A", "uA"}, {"U-A", "uA"},
    {"u-o", "uO"}, {"U-o", "uO"}, {"u-O", "uO"}, {"U-O", "uO"},
    {"u-a-i", "uaI"}, {"U-a-i", "uaI"}, {"u-A-i", "uaI"}, {"u-a-I", "uaI"},
    {"U-A-i", "uaI"}, {"u-A-I", "uaI"}, {"U-a-I", "uaI"}, {"U-A-I", "uaI"},
    {"u-a-N", "uaN"}, {"u-A-N", "uaN"}, {"U-a-N", "uaN"}, {"U-A-N", "uaN"},
    {"u-a-n-g", "uaG"}, {"U-a-n-g", "uaG"}, {"u-A-n-g", "uaG"}, {"U-A-n-g", "uaG"},
    {"u-e", "uE"}, {"U-e", "uE"}, {"u-E", "uE"}, {"U-E", "uE"},
    {"u-e-N", "uN"}, {"u-E-N", "uN"}, {"U-e-N", "uN"}, {"U-E-N", "uN"},

    // c, s, z with a following h become the initials C, S, Z (rules 145-162).
    {"c-H", "C"}, {"C-H", "C"},
    {"s-H", "S"}, {"S-H", "S"},
    {"z-H", "Z"}, {"Z-H", "Z"},
    {"c-h", "C"}, {"C-h", "C"}, {"C-H", "C"}, {"c-H", "C"},
    {"s-h", "S"}, {"S-h", "S"}, {"s-H", "S"}, {"S-H", "S"},
    {"z-h", "Z"}, {"Z-h", "Z"}, {"z-H", "Z"}, {"Z-H", "Z"},

    // Boundaries put back before an upper-case final (rules 163-212).
    {"NAN", "N-AN"}, {"NAG", "N-AG"}, {"NAI", "N-AI"}, {"NAO", "N-AO"},
    {"NEN", "N-EN"}, {"NEG", "N-EG"}, {"NOU", "N-OU"}, {"NEV", "N-EV"},
    {"Ner", "N-er"}, {"NEr", "N-er"}, {"NeR", "N-er"},
    {"GOU", "G-OU"}, {"GE", "G-E"}, {"GA", "G-A"},
    {"aAN", "a-AN"}, {"eAN", "e-AN"}, {"iAN", "i-AN"}, {"oAN", "o-AN"},
    {"uAN", "u-AN"}, {"GAN", "G-AN"}, {"erAN", "er-AN"},
    {"aAI", "a-AI"}, {"eAI", "e-AI"}, {"iAI", "i-AI"}, {"oAI", "o-AI"},
    {"uAI", "u-AI"}, {"GAI", "G-AI"}, {"erAI", "er-AI"},
    {"ANE", "AN-E"}, {"INE", "IN-E"}, {"ENE", "EN-E"}, {"UNE", "UN-E"},
    {"aAG", "a-AG"}, {"eAG", "e-AG"}, {"iAG", "i-AG"}, {"oAG", "o-AG"},
    {"uAG", "u-AG"}, {"erAG", "er-AG"},
    {"aEN", "a-EN"}, {"uEN", "u-EN"}, {"iEN", "i-EN"}, {"uEN", "u-EN"},
    {"erEN", "er-EN"}, {"eEN", "e-EN"},
    {"aEG", "a-EG"}, {"uEG", "u-EG"}, {"iEG", "i-EG"}, {"uEG", "u-EG"},
    {"erEG", "er-EG"}, {"eEG", "e-EG"},

    // j, q, x before oG (rules 213-215).
    {"xoG", "xioG"}, {"qoG", "qioG"}, {"joG", "jioG"},
}};

namespace lookup {

// Makes a single pass and does not repeat until the text settles, so a rule sees only what earlier
// rules produced. "xo-n-g" becomes "xoG" through the "o-n-g" rule and then "xioG" through one of
// the last three.
void ApplyPathToCodeRules(std::string& composition) {
  for (const PathRule& rule : PathToCodeRules) Replace(composition, rule.from, rule.to);
}

}  // namespace lookup

}  // namespace korvane
