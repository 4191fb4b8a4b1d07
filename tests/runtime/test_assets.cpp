// Damaged assets: refused before decoding, with the file and line, and a failed
// load leaves nothing half-loaded behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/platform.h"
#include "support/file_text.h"
#include "support/scratch.h"

namespace {

using test::slurp;
using test::spit;

namespace fs = std::filesystem;

// The CRC-32 that PNG chunks carry, worked bit by bit without a table: start from all ones, fold
// in each byte from its low end, invert at the end. The text 123456789 gives 0xCBF43926. The
// caller must keep at + n within the string.
std::uint32_t crc(const std::string& s, std::size_t at, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = at; i < at + n; ++i) {
        c ^= static_cast<unsigned char>(s[i]);
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// Overwrites four bytes in place, high byte first as PNG stores numbers: 30000, which is 0x7530,
// becomes 00 00 75 30. The string must already reach at + 4.
void put32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// A real sprite sheet whose header claims another size, with a correct checksum.
std::string withSize(std::string png, std::uint32_t w, std::uint32_t h) {
    // In a PNG the IHDR type sits at byte 12, the width at 16, the height at 20 and the checksum
    // at 29. The checksum covers the type and 13 data bytes, 17 in all, so it has to be computed
    // after both sizes are written. Without it a case would be refused for its checksum, not its
    // size.
    put32(png, 16, w);
    put32(png, 20, h);
    put32(png, 29, crc(png, 12, 17));
    return png;
}

// Read from disk once, on first use, and then shared by reference; the cases damage copies.
const std::string& goodPng() {
    static const std::string png = slurp(fs::path(NA_TEST_ASSET_DIR) / "sprites" / "spr_box.png");
    return png;
}

TEST(Assets, PngsAreCheckedBeforeDecoding) {
    int w = 0, h = 0;
    std::string err;
    ASSERT_TRUE(rt::check_png(goodPng(), w, h, err)) << err;
    EXPECT_GT(w, 0);
    std::string flipped = goodPng();
    flipped[flipped.size() / 2] ^= 0x10;
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    // The tall strip has 100,000 pixels, fewer than the 4096x512 sheet a later test counts as
    // allowed, so a limit on area alone would let it through. The 0x16 expected for zero width
    // means 0 by 16, not a hex number. The end chunk takes 12 bytes: length, type and checksum,
    // with no data.
    const Case cases[] = {
        {"huge header", withSize(goodPng(), 30000, 30000), "30000x30000 pixels is larger"},
        {"tall strip", withSize(goodPng(), 1, 100000), "larger than the game allows"},
        {"zero width", withSize(goodPng(), 0, 16), "0x16"},
        {"cut off", goodPng().substr(0, goodPng().size() / 2), "damaged PNG"},
        {"cut in the signature", goodPng().substr(0, 5), "not a PNG"},
        {"a flipped bit", flipped, "fails its checksum"},
        {"no end chunk", goodPng().substr(0, goodPng().size() - 12), "cut off"},
        {"not a PNG", "BM this is a bitmap", "not a PNG"},
        {"empty", "", "not a PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(rt::check_png(c.bytes, w, h, err));
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

TEST(Assets, ManifestErrorsNameTheLineAndShowNoRawBytes) {
    struct Case {
        const char* name;
        bool sprites;
        std::string text;
        const char* says;
    };
    // clang-format off
    const Case cases[] = {
        {"font size 0", false, "fnt_a a.ttf 0\n", "m.txt:1: pixel_size '0'"},
        {"font size negative", false, "# c\nfnt_a a.ttf -3\n", "m.txt:2: pixel_size '-3'"},
        {"font size huge", false, "fnt_a a.ttf 99999\n", "pixel_size '99999'"},
        {"font size junk", false, "fnt_a a.ttf 12px\n", "pixel_size '12px'"},
        {"no fonts", false, "# only a comment\n", "no fonts listed"},
        {"font twice", false, "fnt_a a.ttf 12\nfnt_a b.ttf 12\n", "m.txt:2: font fnt_a listed twice"},
        {"font path", false, "fnt_a ../../etc/passwd 12\n", "bad file name"},
        {"fallback path", false, "fnt_a a.ttf 12 ../b.otb\n", "bad fallback file name '../b.otb'"},
        {"font fields", false, "fnt_a a.ttf 12 b.otb c.otb\n", "m.txt:1: expected: name file pixel_size [fallback_file]"},
        {"sprite control bytes", true, "spr\x01\x1b[2J a.png 1 0 0 - - - -\n", "'spr\\x01\\x1b[2J'"},
        {"sprite path", true, "spr_a /etc/x.png 1 0 0 - - - -\n", "bad file name '/etc/x.png'"},
        {"sprite frames 0", true, "spr_a a.png 0 0 0 - - - -\n", "m.txt:1: bad frame count '0'"},
        {"sprite fields", true, "spr_a a.png 1 0 0\n", "expected 9 fields, found 5"},
        {"sprite twice", true, "spr_a a.png 1 0 0 - - - -\r\nspr_a a.png 1 0 0 - - - -\r\n", "m.txt:2:"},
        // Origins and masks meet in every collision test's sums: none may come near overflowing.
        {"sprite origin", true, "spr_a a.png 1 -2147483648 0 - - - -\n", "m.txt:1: bad origin '-2147483648'"},
        {"sprite mask", true, "spr_a a.png 1 0 0 0 0 99999 4\n", "m.txt:1: bad mask"},
        {"sprite mask inside out", true, "spr_a a.png 1 0 0 8 0 4 4\n", "m.txt:1: bad mask"},
        {"sprite half a mask", true, "spr_a a.png 1 0 0 - 0 4 4\n", "m.txt:1: a whole-frame mask"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err;
        std::vector<rt::SpriteEntry> sprites;
        std::vector<rt::FontEntry> fonts;
        const bool ok = c.sprites ? rt::parse_sprite_manifest(c.text, "m.txt", sprites, err)
                                  : rt::parse_font_manifest(c.text, "m.txt", fonts, err);
        EXPECT_FALSE(ok);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        // Manifest text quoted in a message must come out escaped, since a raw escape byte could
        // steer the terminal showing it. The cast keeps bytes from 0x80 up from counting as
        // negative.
        for (char ch : err) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << err;
    }
}

// Saved by a Windows editor, a manifest starts with a byte order mark.
TEST(Assets, AManifestWithAByteOrderMarkIsRead) {
    std::string err;
    std::vector<rt::SpriteEntry> sprites;
    std::vector<rt::FontEntry> fonts;
    // Left in, the three bytes of the mark would become part of the first name. The line also ends
    // in CR LF, so the CR must not spoil the last field.
    EXPECT_TRUE(rt::parse_sprite_manifest("\xEF\xBB\xBFspr_a a.png 1 0 0 - - - -\r\n", "m.txt",
                                          sprites, err))
        << err;
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].name, "spr_a");
    // The literal is split because a hex escape takes in every hex digit after it, and the f of
    // fnt_a is one. The s of spr_a is not, so the sprite line needs no split.
    EXPECT_TRUE(
        rt::parse_font_manifest("\xEF\xBB\xBF"
                                "fnt_a a.ttf 12\n",
                                "m.txt", fonts, err))
        << err;
}

TEST(Assets, ASoundListShowsABadNameReadably) {
    const fs::path dir = test::scratch_dir() / "bad_sounds";
    fs::create_directories(dir / "sounds");
    // A real escape byte goes into the file, and the message must show it as four printable
    // characters.
    spit(dir / "sounds" / "sounds.txt", "# the first line is fine\nsnd\x1b[2Jbad\n");
    std::string err;
    EXPECT_FALSE(rt::audio_load_sounds(dir.string(), err));
    EXPECT_NE(err.find("sounds.txt: line 2: bad sound name 'snd\\x1b[2Jbad'"), std::string::npos)
        << err;
    fs::remove_all(dir);
}

// A copy of the real asset folder with one file replaced.
fs::path damagedCopy(const std::string& file, const std::string& bytes) {
    const fs::path dir = test::scratch_dir() / "damaged_assets";
    // Every call reuses this folder, so the damage of the case before has to go first. A path
    // returned earlier then shows the new contents.
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* sub : {"sprites", "fonts"})
        fs::copy(fs::path(NA_TEST_ASSET_DIR) / sub, dir / sub, fs::copy_options::recursive);
    // Has to follow the copy: fs::copy reports an error when a target file already exists, unless
    // told to overwrite.
    spit(dir / file, bytes);
    return dir;
}

TEST(Assets, ADamagedFolderFailsCleanlyAndAGoodOneLoadsAfterIt) {
    const std::string manifest = slurp(fs::path(NA_TEST_ASSET_DIR) / "sprites" / "sprites.txt");
    const auto t0 = std::chrono::steady_clock::now();
    // libpng prints its complaints to stderr by default. They are collected over the whole loop
    // and searched for its name afterwards.
    testing::internal::CaptureStderr();
    // The names differ because a name listed twice would be refused for that instead.
    std::string manyFrames;
    for (int i = 0; i < 40; ++i)
        manyFrames += "spr_many" + std::to_string(i) + " many.png 4096 0 0 - - - -\n";
    const fs::path font = fs::path(NA_TEST_ASSET_DIR) / "fonts" / "creep2.otb";
    struct Case {
        std::string file, bytes, says;
        bool fifo = false;       // a pipe in place of the file: it must not hold up start-up
        bool manySheet = false;  // a real 4096x512 sheet as sprites/many.png
    };
    const Case cases[] = {
        {"sprites/spr_box.png", withSize(goodPng(), 30000, 30000), "30000x30000"},
        {"sprites/spr_box.png", goodPng().substr(0, 200), "spr_box.png: damaged PNG"},
        {"sprites/spr_box.png", withSize(goodPng(), 8192, 2048), "spr_box.png: frames of "},
        {"sprites/spr_box.png", "", "spr_box.png: is not a regular file", true},
        // Each sheet is allowed on its own; six of them are more than the atlas takes.
        {"sprites/sprites.txt", manyFrames, "sprites.txt:6: ", false, true},
        {"fonts/fonts.txt", "fnt_default spleen-6x12.otf 0\n", "fonts.txt:1: pixel_size"},
        {"fonts/creep2.otb", slurp(font).substr(0, 3000), "creep2.otb: the font lacks"},
        {"fonts/fonts.txt", "fnt_default spleen-6x12.otf 12 gone.otb\n", "fonts.txt:1: ", false},
        {"fonts/terminus-normal.otb", "not a font", "terminus-normal.otb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.says);
        std::string err;
        const fs::path dir = damagedCopy(c.file, c.bytes);
        if (c.manySheet) {
            ASSERT_TRUE(rt::platform_write_png((dir / "sprites" / "many.png").string(), 4096, 512,
                                               std::vector<std::uint32_t>(4096 * 512), err))
                << err;
        }
        if (c.fifo) {
            // mkfifo fails on a path that exists, so the copied file goes first. Opening a pipe
            // for reading normally waits for a writer, and none comes here.
            fs::remove(dir / c.file);
            ASSERT_EQ(mkfifo((dir / c.file).c_str(), 0600), 0);
        }
        EXPECT_FALSE(rt::assets_load(dir.string(), err));
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        // Nothing may stay from before the fault: with many.png the sixth line is the one refused,
        // yet the count must be 0, not 5.
        EXPECT_FALSE(rt::assets_loaded());
        EXPECT_EQ(rt::sprite_count(), 0);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("libpng"), std::string::npos) << said;
    // Refused from the header: no 4 GB decode first.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(20));
    std::string err;
    // Runs in the same process after all the failures, so state they left behind could show here.
    ASSERT_TRUE(rt::assets_load(NA_TEST_ASSET_DIR, err)) << err;
    EXPECT_GT(rt::sprite_count(), 50);
    EXPECT_GE(rt::sprite_find("spr_box"), 0);
    fs::remove_all(test::scratch_dir() / "damaged_assets");
}

}  // namespace
