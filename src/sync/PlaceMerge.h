// Bringing this machine's record of a book and the server's together: the newest place wins.
#pragma once

#include "book/PlaceRecord.h"

#include <optional>

// Newest wins per book: the place read later (whatever machine) is kept, an older one never
// overwrites it; bookmarks are joined mark by mark, the last thing done to each winning.
namespace place_merge {

struct Outcome {
    place_record::Record kept; // what both sides should hold now
    bool writeServer = false;  // the server's copy lacks something of this machine's
    bool placeFromServer = false; // the place kept came from the server and is not ours
};

// `server` is nullopt where the server has no record yet. A server record of a newer format is
// left alone (nothing written); a malformed one is written over, since nothing in it can be read.
Outcome merge(const place_record::Record& local, const std::optional<place_record::Parsed>& server);

// Whether place `a` is newer than `b`: read later, or at the same moment on a machine whose name
// sorts after, so that both sides of a tie choose the same one.
bool newer(const place_record::Record& a, const place_record::Record& b);

} // namespace place_merge
