/*
 * Checks how KeyDecoder turns terminal bytes into key codes. With sequences on, an ESC-led
 * sequence becomes one extended code built from its last byte. A lone ESC is told apart from the
 * start of a sequence by the pause that ends each burst. With sequences off, every byte is a key
 * of its own. Decode drives the cycle the decoder expects: feed a burst, signal the pause, then
 * drain NextKey until it is empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console.h"
#include "key_decoder.h"

namespace {

// The code for a sequence is the base plus its final byte: ESC [ A gives kExtendedKeyBase + 'A',
// and Alt+x (ESC x) gives kExtendedKeyBase + 'x'.
constexpr int Extended(char last) { return z210::kExtendedKeyBase + last; }

// Feeds bursts of bytes with a pause after each and collects the keys.
std::vector<int> Decode(bool sequences, const std::vector<std::string>& bursts) {
    z210::KeyDecoder decoder(sequences);
    std::vector<int> keys;
    for (const std::string& burst : bursts) {
        for (char byte : burst) decoder.Feed(static_cast<unsigned char>(byte));
        // The pause must come before draining: it settles an ESC left at the end of a burst. The
        // "cut sequence" case shows that an unfinished sequence is dropped at the pause rather
        // than kept for the next burst.
        decoder.EndOfPause();
        while (const auto key = decoder.NextKey()) keys.push_back(*key);
    }
    return keys;
}

TEST(KeyDecoder, TellsTheLoneEscapeFromEscapeSequences) {
    constexpr int kEsc = z210::kEscapeKey;
    struct Case {
        const char* what;
        bool sequences;
        std::vector<std::string> bursts;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {"lone ESC", true, {"\x1b"}, {kEsc}},
        {"plain keys", true, {"a1"}, {'a', '1'}},
        {"arrow up", true, {"\x1b[A"}, {Extended('A')}},
        {"F5 with parameters", true, {"\x1b[15~"}, {Extended('~')}},
        {"F1 in single-shift form", true, {"\x1bOP"}, {Extended('P')}},
        {"Alt+x", true, {"\x1bx"}, {Extended('x')}},
        {"arrow then ESC in one burst", true, {"\x1b[B\x1b"}, {Extended('B'), kEsc}},
        {"ESC pressed twice", true, {"\x1b\x1b"}, {kEsc, kEsc}},
        {"ESC in separate bursts", true, {"\x1b", "\x1b"}, {kEsc, kEsc}},
        {"cut sequence is dropped", true, {"\x1b[1;", "q"}, {'q'}},
        {"broken sequence keeps the next key", true, {"\x1b[1\x01z"}, {1, 'z'}},
        {"pipe: every byte is a key", false, {"\x1b[A"}, {kEsc, '[', 'A'}},
        {"pipe: ESC byte", false, {"x\x1b"}, {'x', kEsc}},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.sequences, c.bursts), c.keys) << c.what;
}

TEST(KeyDecoder, AwaitsMoreOnlyInsideASequence) {
    z210::KeyDecoder decoder(true);
    decoder.Feed('a');
    EXPECT_FALSE(decoder.AwaitsMore());
    decoder.Feed(0x1b);
    EXPECT_TRUE(decoder.AwaitsMore());
    decoder.Feed('[');
    EXPECT_TRUE(decoder.AwaitsMore());
    decoder.Feed('C');
    EXPECT_FALSE(decoder.AwaitsMore());
    // Clear discards the pending ESC: nothing is awaited afterwards and no key comes out.
    decoder.Feed(0x1b);
    decoder.Clear();
    EXPECT_FALSE(decoder.AwaitsMore());
    EXPECT_EQ(decoder.NextKey(), std::nullopt);
}

}  // namespace
