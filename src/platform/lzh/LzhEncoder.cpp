#include "platform/lzh/LzhEncoder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {
constexpr int kWindow = LzhBlock::kWindow;
constexpr int kMinMatch = LzhBlock::kMinMatch;
constexpr int kMaxMatch = LzhBlock::kMaxMatch;
constexpr int kChunk = 1 << 16;                   // bytes taken in between two slides
constexpr int kBufSize = kWindow + kChunk + kMaxMatch;
constexpr int kSlack = 8;                         // room for word-wise compares past the end
constexpr int kHashBits = 15;
constexpr int kBlockCodes = 32768;

constexpr int kMaxChain = 128;   // candidates tried per position
constexpr int kGoodLength = 8;   // a pending match this long: try a quarter of the candidates
constexpr int kLazyLength = 32;  // a pending match this long is taken without looking further
constexpr int kNiceLength = 128; // a match this long ends the search
constexpr int kFarShortMatch = 4096; // a 3-byte match farther than this costs more than literals

inline quint32 hashAt(const quint8* p)
{
    const quint32 v = quint32(p[0]) << 16 | quint32(p[1]) << 8 | p[2];
    return (v * 2654435761u) >> (32 - kHashBits);
}

// Number of equal bytes at a and b, at most limit.
inline int matchLength(const quint8* a, const quint8* b, int limit)
{
    int len = 0;
    while (len < limit) {
        quint64 x, y;
        std::memcpy(&x, a + len, 8);
        std::memcpy(&y, b + len, 8);
        if (const quint64 diff = x ^ y)
            return std::min(limit, len + std::countr_zero(diff) / 8);
        len += 8;
    }
    return limit;
}
} // namespace

LzhEncoder::LzhEncoder(QIODevice& out)
    : m_out(out), m_buf(kBufSize + kSlack, 0), m_head(1 << kHashBits, -1), m_prev(kWindow, -1)
{
}

bool LzhEncoder::write(const char* data, qint64 size)
{
    while (size > 0 && m_ok) {
        if (m_end == kBufSize)
            slide();
        const int n = int(std::min<qint64>(size, kBufSize - m_end));
        std::memcpy(m_buf.data() + m_end, data, size_t(n));
        m_end += n;
        data += n;
        size -= n;
        code(false);
    }
    return m_ok;
}

bool LzhEncoder::finish()
{
    code(true);
    if (m_pending)
        m_block.addLiteral(m_buf[m_pos - 1]);
    m_pending = false;
    return sendBlock(true);
}

// Keeps at least the last window of coded bytes and what is not yet coded. Positions move
// down by whole windows, so that each keeps its slot in m_prev.
void LzhEncoder::slide()
{
    const int shift = (m_pos - kWindow) & ~(kWindow - 1);
    Q_ASSERT(shift > 0);
    std::memmove(m_buf.data(), m_buf.data() + shift, size_t(m_end - shift));
    m_end -= shift;
    m_pos -= shift;
    auto move = [shift](int& p) { p = p >= shift ? p - shift : -1; };
    std::for_each(m_head.begin(), m_head.end(), move);
    std::for_each(m_prev.begin(), m_prev.end(), move);
}

int LzhEncoder::insert(int pos)
{
    int& head = m_head[hashAt(&m_buf[pos])];
    const int previous = head;
    m_prev[pos & (kWindow - 1)] = previous;
    head = pos;
    return previous;
}

// The longest match for pos longer than the pending one, through the chain from candidate;
// 0 when there is none. A chain entry is trusted only while it lies within the window, so
// slots of m_prev that were reused never lead back.
int LzhEncoder::longestMatch(int pos, int candidate, int limit, int* distance) const
{
    const quint8* here = &m_buf[pos];
    int best = std::max(m_pendingLength, kMinMatch - 1);
    int found = 0;
    int chain = m_pendingLength >= kGoodLength ? kMaxChain / 4 : kMaxChain;
    const int nice = std::min(kNiceLength, limit);
    if (best >= limit)
        return 0;
    while (candidate >= 0 && pos - candidate < kWindow && chain-- > 0) {
        const quint8* there = &m_buf[candidate];
        if (there[best] == here[best] && there[0] == here[0] && there[1] == here[1]) {
            const int len = matchLength(there, here, limit);
            if (len > best && !(len == kMinMatch && pos - candidate > kFarShortMatch)) {
                best = found = len;
                *distance = pos - candidate;
                if (len >= nice)
                    break;
            }
        }
        candidate = m_prev[candidate & (kWindow - 1)];
    }
    return found;
}

// Codes positions while a full match can be seen ahead of them (to the end with toEnd).
// Each position's match waits one step: when the next position has a longer one, the byte
// goes as a literal instead.
void LzhEncoder::code(bool toEnd)
{
    while (m_ok && (toEnd ? m_pos < m_end : m_end - m_pos >= kMaxMatch)) {
        const int ahead = std::min(m_end - m_pos, kMaxMatch);
        int length = 0, distance = 0;
        if (ahead >= kMinMatch) {
            const int candidate = insert(m_pos);
            if (m_pendingLength < kLazyLength)
                length = longestMatch(m_pos, candidate, ahead, &distance);
        }
        if (m_pendingLength >= kMinMatch && length == 0) {
            m_block.addMatch(m_pendingLength, m_pendingDistance);
            const int next = m_pos - 1 + m_pendingLength;
            for (int p = m_pos + 1; p < next; ++p)
                if (m_end - p >= kMinMatch)
                    insert(p);
            m_pos = next;
            m_pendingLength = 0;
            m_pending = false;
        } else {
            if (m_pending)
                m_block.addLiteral(m_buf[m_pos - 1]);
            m_pending = true;
            m_pendingLength = length;
            m_pendingDistance = distance;
            ++m_pos;
        }
        if (m_block.size() >= kBlockCodes)
            sendBlock(false);
    }
}

bool LzhEncoder::sendBlock(bool last)
{
    if (m_block.size() > 0)
        m_block.write(m_bits);
    m_bits.flush(last);
    if (!m_bytes.isEmpty()) {
        m_ok = m_ok && m_out.write(m_bytes) == m_bytes.size();
        m_packed += m_bytes.size();
        m_bytes.clear();
    }
    return m_ok;
}
