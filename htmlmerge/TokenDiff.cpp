/*
 * Fills a match table that maps each index of a to its index in b, or -1. align starts the table
 * at all -1 and hands it by reference to Aligner, which writes pairs into it as it works through
 * nested ranges. hunks then reads the finished table to list the stretches between pairs. One call
 * of run settles one pair of ranges [a0, a1) and [b0, b1): it trims equal ends, then splits the
 * rest at anchors, or compares it exactly, or lines it up greedily.
 */
#include "htmlmerge/TokenDiff.h"

#include <algorithm>
#include <unordered_map>

namespace TokenDiff {

namespace {

// Above this many tokens a stretch first looks for anchors.
constexpr int kAnchorThreshold = 48;
// The effort an exact comparison of one stretch may take (edit distance
// times length).
constexpr qint64 kExactEffort = 20'000'000;
// Cap on the edit distance the exact comparison tries. exact takes the smaller of this cap and the
// effort budget divided by the stretch length, but never less than 8: n + m = 20000 gives 1000,
// while n + m = 100 gives 200000, which the cap brings down to 2000.
constexpr int kMaxDistance = 2000;
// How far the greedy line-up looks ahead for an equal key.
constexpr int kGreedyWindow = 32;

class Aligner
{
public:
    Aligner(const std::vector<quint64> &a, const std::vector<quint64> &b, std::vector<int> &match)
        : m_a(a), m_b(b), m_match(match)
    {
    }

    // Equal keys at both ends are paired first, so the slower steps only see the part that
    // differs. The depth bound limits how deeply anchor splitting can recurse; past it a long
    // stretch goes straight to the exact or greedy step.
    void run(int a0, int a1, int b0, int b1, int depth)
    {
        while (a0 < a1 && b0 < b1 && m_a[a0] == m_b[b0])
            m_match[a0++] = b0++;
        while (a0 < a1 && b0 < b1 && m_a[a1 - 1] == m_b[b1 - 1])
            m_match[--a1] = --b1;
        if (a0 == a1 || b0 == b1)
            return;
        if ((a1 - a0) + (b1 - b0) > kAnchorThreshold && depth < 32 && byAnchors(a0, a1, b0, b1, depth))
            return;
        if (exact(a0, a1, b0, b1))
            return;
        greedy(a0, a1, b0, b1);
    }

private:
    // Keys found once on each side, kept where their order agrees (the
    // longest rising run of their places in b).
    bool byAnchors(int a0, int a1, int b0, int b1, int depth)
    {
        struct Seen {
            int countA = 0, countB = 0, atA = -1, atB = -1;
        };
        std::unordered_map<quint64, Seen> seen;
        // atA and atB keep the last place a key was seen, which is its only place when its count
        // is 1. A key found only in b never gets an entry, because the loop over b uses find and
        // adds nothing.
        seen.reserve(size_t((a1 - a0) + (b1 - b0)));
        for (int i = a0; i < a1; ++i) {
            Seen &s = seen[m_a[i]];
            ++s.countA;
            s.atA = i;
        }
        for (int j = b0; j < b1; ++j) {
            auto it = seen.find(m_b[j]);
            if (it == seen.end())
                continue;
            ++it->second.countB;
            it->second.atB = j;
        }
        std::vector<std::pair<int, int>> pairs;
        for (int i = a0; i < a1; ++i) {
            const Seen &s = seen[m_a[i]];
            if (s.countA == 1 && s.countB == 1)
                pairs.emplace_back(i, s.atB);
        }
        if (pairs.empty())
            return false;
        // longest rising run of b places (patience sorting)
        std::vector<int> tails; // index into pairs of the smallest tail per length
        std::vector<int> before(pairs.size(), -1);
        // Pairs are added in rising order of a, so a run of pairs that rises strictly in b rises
        // on both sides. tails[L-1] holds the pair that ends the smallest run of length L+1, and
        // lower_bound with < makes each run rise strictly. For example, b places 5, 2, 8 give
        // tails [2] after the second pair, then [2, 8], and before links 8 back to 2.
        for (int p = 0; p < int(pairs.size()); ++p) {
            const int atB = pairs[p].second;
            auto it = std::lower_bound(tails.begin(), tails.end(), atB,
                                       [&](int q, int value) { return pairs[q].second < value; });
            if (it != tails.begin())
                before[p] = *(it - 1);
            if (it == tails.end())
                tails.push_back(p);
            else
                *it = p;
        }
        std::vector<std::pair<int, int>> anchors;
        for (int p = tails.back(); p >= 0; p = before[p])
            anchors.push_back(pairs[p]);
        std::reverse(anchors.begin(), anchors.end());
        int lastA = a0, lastB = b0;
        for (const auto &[i, j] : anchors) {
            // Each gap before an anchor is lined up by a new run at depth + 1. The anchor itself
            // is then paired, so later passes never change it.
            run(lastA, i, lastB, j, depth + 1);
            m_match[i] = j;
            lastA = i + 1;
            lastB = j + 1;
        }
        run(lastA, a1, lastB, b1, depth + 1);
        return true;
    }

    // Myers' shortest edit script, given up when it would take too long.
    bool exact(int a0, int a1, int b0, int b1)
    {
        const int n = a1 - a0, m = b1 - b0;
        const int limit = int(std::min<qint64>(kMaxDistance, std::max<qint64>(8, kExactEffort / (n + m))));
        const int maxD = std::min(limit, n + m);
        const int offset = maxD + 1;
        // V is indexed by diagonal k + offset. With offset = maxD + 1, the reads at k - 1 and k +
        // 1 stay inside the vector for every k from -maxD to maxD.
        std::vector<int> v(size_t(2 * maxD + 3), 0);
        std::vector<std::vector<int>> trace;
        for (int d = 0; d <= maxD; ++d) {
            // Saves V as it stood before round d, for diagonals -d-1 to d+1, stored at k + d + 1.
            // backtrack reads it with that same index.
            trace.emplace_back(v.begin() + (offset - d - 1), v.begin() + (offset + d + 2));
            for (int k = -d; k <= d; k += 2) {
                // Steps down from diagonal k+1 (one key of b skipped) or right from k-1 (one key
                // of a skipped), whichever has the further x, using the same rule as the standard
                // forward pass.
                int x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? v[offset + k + 1]
                                                                                       : v[offset + k - 1] + 1;
                int y = x - k;
                while (x < n && y < m && m_a[a0 + x] == m_b[b0 + y]) {
                    ++x;
                    ++y;
                }
                v[offset + k] = x;
                if (x >= n && y >= m) {
                    backtrack(trace, a0, b0, n, m);
                    return true;
                }
            }
        }
        // Over budget: nothing has been written to the match table, so run falls back to greedy.
        return false;
    }

    void backtrack(const std::vector<std::vector<int>> &trace, int a0, int b0, int n, int m)
    {
        int x = n, y = m;
        for (int d = int(trace.size()) - 1; d >= 0; --d) {
            const std::vector<int> &v = trace[size_t(d)]; // v[k + d + 1] holds V[k]
            auto at = [&](int k) { return v[size_t(k + d + 1)]; };
            const int k = x - y;
            // Works out the diagonal this round came from using the same choice the forward pass
            // made. Only the diagonal run after that step counts as matches, and the step itself
            // is a skipped key.
            const int prevK = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? k + 1 : k - 1;
            const int prevX = d == 0 ? 0 : at(prevK);
            const int prevY = d == 0 ? 0 : prevX - prevK;
            while (x > prevX && y > prevY) {
                m_match[a0 + x - 1] = b0 + y - 1;
                --x;
                --y;
            }
            x = prevX;
            y = prevY;
        }
    }

    // For a = X Y Z and b = Z: at t = 1, a[i+1] is Y and not equal to Z, and b has nothing at j+1.
    // At t = 2, a[i+2] equals Z, so i skips 2 and Z is paired. At the same distance t, a skip in a
    // wins over a skip in b. With no equal key within the window, both sides drop one key without
    // a pair.
    void greedy(int a0, int a1, int b0, int b1)
    {
        int i = a0, j = b0;
        while (i < a1 && j < b1) {
            if (m_a[i] == m_b[j]) {
                m_match[i++] = j++;
                continue;
            }
            int skipA = 0, skipB = 0;
            for (int t = 1; t <= kGreedyWindow && !skipA && !skipB; ++t) {
                if (i + t < a1 && m_a[i + t] == m_b[j])
                    skipA = t;
                else if (j + t < b1 && m_a[i] == m_b[j + t])
                    skipB = t;
            }
            if (skipA) {
                i += skipA;
            } else if (skipB) {
                j += skipB;
            } else {
                ++i;
                ++j;
            }
        }
    }

    const std::vector<quint64> &m_a;
    const std::vector<quint64> &m_b;
    std::vector<int> &m_match;
};

} // namespace

std::vector<int> align(const std::vector<quint64> &a, const std::vector<quint64> &b)
{
    std::vector<int> match(a.size(), -1);
    Aligner(a, b, match).run(0, int(a.size()), 0, int(b.size()), 0);
    return match;
}

// The step after the last index stands in for a pair at (na, nb), so a difference at the end is
// closed too. For match [0, -1, 2] and nb = 3, the only hunk is {1, 2, 1, 2}. A side may be empty,
// as when a0 equals a1 for keys found only in b.
std::vector<Hunk> hunks(const std::vector<int> &match, int nb)
{
    std::vector<Hunk> out;
    const int na = int(match.size());
    int lastA = 0, lastB = 0;
    for (int i = 0; i <= na; ++i) {
        const int j = i < na ? match[size_t(i)] : nb;
        if (i < na && j < 0)
            continue;
        if (i > lastA || j > lastB)
            out.push_back({lastA, i, lastB, j});
        lastA = i + 1;
        lastB = j + 1;
    }
    return out;
}

} // namespace TokenDiff
