#include "platform/lzh/LzhHuffman.h"

#include <algorithm>
#include <array>

namespace LzhHuffman {

namespace {
// Depth of every leaf of a Huffman tree over the leaves sorted by rising frequency, counted
// per depth (count[d] leaves at depth d), built with two queues: leaves and merged nodes.
std::vector<int> depthCounts(const std::vector<quint64>& sortedFreq)
{
    const int leaves = int(sortedFreq.size());
    std::vector<quint64> weight(sortedFreq);
    weight.resize(2 * leaves - 1);
    std::vector<int> parent(2 * leaves - 1, -1);
    int nextLeaf = 0, nextNode = leaves;
    auto takeSmallest = [&](int made) {
        if (nextLeaf < leaves && (nextNode >= made || weight[nextLeaf] <= weight[nextNode]))
            return nextLeaf++;
        return nextNode++;
    };
    for (int made = leaves; made < 2 * leaves - 1; ++made) {
        const int a = takeSmallest(made);
        const int b = takeSmallest(made);
        weight[made] = weight[a] + weight[b];
        parent[a] = parent[b] = made;
    }
    std::vector<int> depth(2 * leaves - 1, 0);
    std::vector<int> count(2 * leaves, 0);
    for (int node = 2 * leaves - 3; node >= 0; --node) {
        depth[node] = depth[parent[node]] + 1;
        if (node < leaves)
            ++count[depth[node]];
    }
    return count;
}

// Moves leaves deeper than kMaxBits up while keeping the code complete: two leaves of the
// deepest level go, one to their parent's place, the other beside a shallower leaf that
// becomes a node.
void limitDepth(std::vector<int>& count)
{
    for (int deep = int(count.size()) - 1; deep > kMaxBits; --deep) {
        while (count[deep] > 0) {
            int shallow = deep - 2;
            while (count[shallow] == 0)
                --shallow;
            count[deep] -= 2;
            count[deep - 1] += 1;
            count[shallow + 1] += 2;
            count[shallow] -= 1;
        }
    }
    count.resize(kMaxBits + 1);
}
} // namespace

std::vector<quint8> lengths(const std::vector<quint32>& freq)
{
    std::vector<int> used;
    for (int s = 0; s < int(freq.size()); ++s)
        if (freq[s] > 0)
            used.push_back(s);
    Q_ASSERT(used.size() >= 2);
    std::stable_sort(used.begin(), used.end(), [&](int a, int b) { return freq[a] < freq[b]; });
    std::vector<quint64> sortedFreq(used.size());
    std::transform(used.begin(), used.end(), sortedFreq.begin(), [&](int s) { return freq[s]; });

    std::vector<int> count = depthCounts(sortedFreq);
    if (int(count.size()) > kMaxBits + 1)
        limitDepth(count);

    // The rarest symbols take the longest codes.
    std::vector<quint8> result(freq.size(), 0);
    auto symbol = used.begin();
    for (int len = int(count.size()) - 1; len >= 1; --len)
        for (int k = 0; k < count[len]; ++k)
            result[*symbol++] = quint8(len);
    return result;
}

std::vector<quint16> codes(const std::vector<quint8>& lengths)
{
    std::array<int, kMaxBits + 2> lenCount{};
    for (quint8 len : lengths)
        ++lenCount[len];
    lenCount[0] = 0;
    std::array<quint32, kMaxBits + 2> next{};
    for (int len = 1; len <= kMaxBits; ++len)
        next[len + 1] = (next[len] + lenCount[len]) << 1;
    std::vector<quint16> result(lengths.size(), 0);
    for (size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s] > 0)
            result[s] = quint16(next[lengths[s]]++);
    return result;
}

} // namespace LzhHuffman
