// Which typing rounds an Xt client (xterm) has translated, read from the
// order in which the server carried out the key-map changes, the
// MappingNotify events we send and the client's rebuilds of its key tables.
// Pure bookkeeping, no X.
//
// An Xt client rebuilds its key tables (a fetch of the whole core key map,
// then of the modifier map, as its next request) when it handles a
// MappingNotify, in its turn after every event before it: it has translated
// every key typed before that MappingNotify. It rebuilds only for a
// MappingNotify made after its last rebuild (older ones, which the rebuild
// already covered, it skips), and handles them in the order they were made:
// a rebuild answers for the first MappingNotify made for the client after
// its previous rebuild (a key-map change reaches every client; one that we
// send, only the client of its window). The first rebuild seen of a client
// answers for nothing (its previous one is not known); it shows that the
// client rebuilds.
#pragma once

#include <cstdint>
#include <deque>
#include <map>

namespace korvane {

class HandledMappings {
 public:
  using Round = uint64_t;  // typing rounds count from 1; 0: none

  // A key-map change carried out, by us or another client: the rounds up to
  // typedBefore were typed before it (0 when not known: it answers for the
  // rounds our last recorded MappingNotify did).
  void Change(Round typedBefore);
  // A MappingNotify of ours is on its way to a client / was carried out.
  void Sending(unsigned long client);
  void Sent(unsigned long client, Round typedBefore);
  // A client's requests: a fetch of the whole core key map, of the modifier
  // map, each with the request's number on its connection. The second
  // returns the round up to which the client has translated every key typed
  // into it, when this completes a rebuild that says so (else 0).
  void WholeMapFetch(unsigned long client, unsigned long sequence);
  Round ModifierFetch(unsigned long client, unsigned long sequence);

  // The client has been seen rebuilding its tables.
  bool Rebuilds(unsigned long client) const { return clients_.count(client) != 0; }
  // No MappingNotify for the client is made or on its way since its last
  // rebuild: its next rebuild would wait for one.
  bool NeedsNotify(unsigned long client) const;

 private:
  struct Made {
    uint64_t at = 0;
    unsigned long client = 0;  // 0: every client
    Round typedBefore = 0;
  };
  struct Client {
    uint64_t lastRebuild = 0;
  };
  struct Fetch {
    unsigned long sequence = 0;
    uint64_t at = 0;
  };
  void Prune();

  uint64_t next_ = 1;          // the order of everything recorded
  Round lastTypedBefore_ = 0;  // of our last recorded MappingNotify or change
  std::deque<Made> made_;      // oldest first
  std::map<unsigned long, Client> clients_;
  std::map<unsigned long, Fetch> fetches_;  // a whole-map fetch waiting for its second half
  std::map<unsigned long, int> inFlight_;
};

}  // namespace korvane
