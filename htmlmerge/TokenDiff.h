#pragma once

#include <QtGlobal>

#include <vector>

// Lines up two sequences of token keys: which token of the first stands for
// which token of the second. Tokens both sides agree on at the start and end
// are taken first; then tokens that occur once on each side anchor the rest,
// in order; the short stretches between anchors are compared exactly (Myers'
// shortest edit script), and a stretch too different for that within a
// bounded effort is lined up greedily by nearby equal keys. The work grows
// about linearly with the length of the sequences for pages that differ in
// few places.
namespace TokenDiff {

// A stretch where the sequences differ: a[a0, a1) stands where b[b0, b1) is.
struct Hunk {
    int a0, a1, b0, b1;
    bool operator==(const Hunk &) const = default;
};

// For each index of a, the index of b it lines up with, or -1. The pairs
// rise on both sides.
std::vector<int> align(const std::vector<quint64> &a, const std::vector<quint64> &b);

// The stretches between the lined-up pairs of an alignment of a (size na
// implied by match) with a sequence of nb tokens.
std::vector<Hunk> hunks(const std::vector<int> &match, int nb);

} // namespace TokenDiff
