// Reading from the order of recorded requests which typing rounds an Xt
// client has translated: a rebuild of its key tables answers for the first
// MappingNotify made for it after its previous rebuild.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/x11/HandledMappings.h"

namespace korvane {
namespace {

constexpr unsigned long kXterm = 0x800000, kOther = 0xA00000;

// One recorded step: a change (by us, or by another client with round 0), a
// MappingNotify of ours carried out, or a client's fetch of the whole core
// key map ('W') or of the modifier map ('M', which reports what it answers).
struct Step {
  char what;  // 'C' change, 'S' sent, 'W' whole map, 'M' modifier map
  unsigned long client = 0;
  uint64_t value = 0;  // rounds typed before ('C', 'S') or the request's number
};

std::vector<uint64_t> Answers(const std::vector<Step>& steps, HandledMappings* h) {
  std::vector<uint64_t> answers;
  for (const Step& s : steps) {
    switch (s.what) {
      case 'C':
        h->Change(s.value);
        break;
      case 'S':
        h->Sending(s.client);
        h->Sent(s.client, s.value);
        break;
      case 'W':
        h->WholeMapFetch(s.client, s.value);
        break;
      case 'M':
        answers.push_back(h->ModifierFetch(s.client, s.value));
        break;
    }
  }
  return answers;
}

TEST(HandledMappings, ARebuildAnswersForTheFirstMappingNotifyAfterThePreviousOne) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<uint64_t> answers;
  };
  const Case cases[] = {
      {"the first rebuild seen answers for nothing",
       {{'S', kXterm, 1}, {'W', kXterm, 10}, {'M', kXterm, 11}},
       {0}},
      {"later notifies were skipped by the client: only the first after the last rebuild counts",
       {{'W', kXterm, 10},
        {'M', kXterm, 11},
        {'S', kXterm, 3},
        {'S', kXterm, 5},
        {'W', kXterm, 20},
        {'M', kXterm, 21}},
       {0, 3}},
      {"a key-map change reaches every client",
       {{'W', kXterm, 10},
        {'M', kXterm, 11},
        {'C', 0, 4},
        {'S', kXterm, 6},
        {'W', kXterm, 20},
        {'M', kXterm, 21}},
       {0, 4}},
      {"a notify sent to another client's window does not count",
       {{'W', kXterm, 10},
        {'M', kXterm, 11},
        {'S', kOther, 2},
        {'S', kXterm, 7},
        {'W', kXterm, 20},
        {'M', kXterm, 21}},
       {0, 7}},
      {"another client's change answers for what our last notify did",
       {{'W', kXterm, 10},
        {'M', kXterm, 11},
        {'S', kOther, 6},
        {'C', 0, 0},
        {'W', kXterm, 20},
        {'M', kXterm, 21}},
       {0, 6}},
      {"the two fetches apart or in the other order are no rebuild",
       {{'W', kXterm, 10},
        {'M', kXterm, 11},
        {'S', kXterm, 3},
        {'M', kXterm, 20},
        {'W', kXterm, 21},
        {'W', kXterm, 30},
        {'M', kXterm, 32}},
       {0, 0, 0}},
      {"a notify made after the rebuild's first fetch waits for the next rebuild",
       {{'W', kXterm, 10},
        {'M', kXterm, 11},
        {'W', kXterm, 20},
        {'S', kXterm, 5},
        {'M', kXterm, 21},
        {'W', kXterm, 30},
        {'M', kXterm, 31}},
       {0, 0, 5}},
      {"another client's rebuilds answer for nothing of ours",
       {{'W', kXterm, 10},
        {'M', kXterm, 11},
        {'S', kXterm, 9},
        {'W', kOther, 20},
        {'M', kOther, 21}},
       {0, 0}},
      {"request numbers wrap at 16 bits",
       {{'W', kXterm, 10},
        {'M', kXterm, 11},
        {'S', kXterm, 8},
        {'W', kXterm, 0xFFFF},
        {'M', kXterm, 0x10000}},
       {0, 8}},
  };
  for (const Case& c : cases) {
    HandledMappings h;
    EXPECT_EQ(Answers(c.steps, &h), c.answers) << c.what;
  }
}

TEST(HandledMappings, AClientThatRebuildsIsSentANotifyOnlyWhenNoneIsOnItsWay) {
  HandledMappings h;
  EXPECT_FALSE(h.Rebuilds(kXterm));
  EXPECT_FALSE(h.NeedsNotify(kXterm)) << "a client not seen rebuilding";
  Answers({{'W', kXterm, 10}, {'M', kXterm, 11}}, &h);
  EXPECT_TRUE(h.Rebuilds(kXterm));
  EXPECT_TRUE(h.NeedsNotify(kXterm)) << "nothing made since its rebuild";
  h.Sending(kXterm);
  EXPECT_FALSE(h.NeedsNotify(kXterm)) << "one on its way";
  h.Sent(kXterm, 1);
  EXPECT_FALSE(h.NeedsNotify(kXterm)) << "one made since its rebuild";
  Answers({{'W', kXterm, 20}, {'M', kXterm, 21}}, &h);
  EXPECT_TRUE(h.NeedsNotify(kXterm)) << "the one made was answered";
  h.Change(2);
  EXPECT_FALSE(h.NeedsNotify(kXterm)) << "a change reaches it too";
}

}  // namespace
}  // namespace korvane
