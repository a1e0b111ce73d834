// Music kept between runs: a start reads what an earlier one rendered and
// synthesises nothing; a kept file that is damaged in any way is refused with
// its reason and made again; and the sound player starts a track that is
// still being made once it is ready, without a frame waiting for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "audio/music_cache.h"
#include "audio/music_renders.h"

namespace dunmarch {
namespace {

namespace fs = std::filesystem;

dm::synth::Song OneBar(const std::string& name) {
  dm::synth::Song song;
  song.name = name;
  song.bpm = 240.0f;
  song.tracks = {{"lead", dm::synth::Instrument{}, "C4 . E4 ."}};
  return song;
}

class MusicCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("music-cache-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // A start of the game: its own set of tracks, the cache folder shared.
  dm::AudioClipPtr Start(MusicRenders& run, uint64_t key) {
    return run.Start(OneBar("battle"), key, folder.string()).get();
  }

  fs::path folder;
};

TEST_F(MusicCacheTest, ALaterStartReadsTheKeptTrackAndSynthesisesNothing) {
  const uint64_t key = MusicCache::KeyOf("{\"bpm\": 240}");
  MusicRenders first;
  const dm::AudioClipPtr made = Start(first, key);
  ASSERT_TRUE(made);
  EXPECT_EQ(first.synthesised(), 1);
  EXPECT_TRUE(fs::exists(MusicCache::PathFor(folder.string(), "battle", key)));

  MusicRenders second;
  const dm::AudioClipPtr kept = Start(second, key);
  ASSERT_TRUE(kept);
  EXPECT_EQ(second.synthesised(), 0);
  EXPECT_EQ(kept->samples(), made->samples());
  EXPECT_EQ(kept->name(), "battle");

  // Changed patterns make a new key: rendered again, the old file removed.
  const uint64_t changed = MusicCache::KeyOf("{\"bpm\": 241}");
  EXPECT_NE(changed, key);
  MusicRenders third;
  ASSERT_TRUE(Start(third, changed));
  EXPECT_EQ(third.synthesised(), 1);
  EXPECT_FALSE(fs::exists(MusicCache::PathFor(folder.string(), "battle", key)));
}

TEST_F(MusicCacheTest, ADamagedKeptTrackIsRefusedWithItsReasonAndMadeAgain) {
  const uint64_t key = MusicCache::KeyOf("patterns");
  const std::string path = MusicCache::PathFor(folder.string(), "battle", key);
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", [](std::string& b) { b.clear(); }, "is not a kept music track"},
      {"other magic", [](std::string& b) { b[0] = 'X'; }, "is not a kept music track"},
      {"other key", [](std::string& b) { b[8] ^= 1; }, "was made from other patterns"},
      {"cut short", [](std::string& b) { b.resize(b.size() - 2); }, "is cut short or too long"},
      {"too long", [](std::string& b) { b += "xx"; }, "is cut short or too long"},
      {"a sample changed", [](std::string& b) { b[b.size() / 2] ^= 0x40; }, "is damaged"},
      {"a huge count", [](std::string& b) { b[22] = 0x7f; }, "is cut short or too long"},
  };
  MusicRenders original;
  const dm::AudioClipPtr good = Start(original, key);
  ASSERT_TRUE(good);
  std::ifstream in(path, std::ios::binary);
  const std::string intact((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = intact;
    c.damage(bytes);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    std::string why;
    EXPECT_FALSE(MusicCache::Read(path, "battle", key, why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;

    MusicRenders run;
    const dm::AudioClipPtr clip = Start(run, key);
    ASSERT_TRUE(clip);
    EXPECT_EQ(run.synthesised(), 1);
    EXPECT_EQ(clip->samples(), good->samples());
    const dm::AudioClipPtr remade = MusicCache::Read(path, "battle", key, why);
    ASSERT_TRUE(remade) << why;
    EXPECT_EQ(remade->samples(), good->samples());
  }
}

TEST_F(MusicCacheTest, WithoutAFolderOrAKeyNothingIsKept) {
  MusicRenders run;
  ASSERT_TRUE(run.Start(OneBar("a"), 0, folder.string()).get());
  ASSERT_TRUE(run.Start(OneBar("b"), MusicCache::KeyOf("b"), "").get());
  EXPECT_EQ(run.synthesised(), 2);
  EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
}  // namespace dunmarch
