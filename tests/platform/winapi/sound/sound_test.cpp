/*
 * Checks how PlaySound finds and parses its source, without making a sound. The fixture turns
 * output off and installs an observer that stores each request in a vector. The tests then compare
 * the recorded source text, flags and WAV format, because with output off the return value says
 * little about a real sound.
 */
#include "winapi/MMSystem.h"
#include "winapi/base/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PlaySoundTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetSoundOutputEnabled(false);  // never make a noise in tests
    SetPlaySoundObserver([this](const PlaySoundRequest& r) { requests.push_back(r); });
  }
  void TearDown() override {
    // The observer holds a pointer to this fixture, so it has to be removed before the fixture is
    // destroyed. Both settings outlive a single test.
    SetPlaySoundObserver({});
    SetSoundOutputEnabled(true);
  }
  std::vector<PlaySoundRequest> requests;
};

}  // namespace

TEST_F(PlaySoundTest, ResourceByNumberIsFoundAndParsed) {
  // Without output the call reports failure, but the request is recorded.
  EXPECT_EQ(PlaySound(MAKEINTRESOURCE(1001), HInstance(), SND_RESOURCE | SND_ASYNC), FALSE);
  ASSERT_EQ(requests.size(), 1u);
  // A numbered resource is reported in its string form, with # before the number.
  EXPECT_EQ(requests[0].source, "resource:#1001");
  EXPECT_EQ(requests[0].flags, SND_RESOURCE | SND_ASYNC);
  EXPECT_TRUE(requests[0].parsed);
  EXPECT_EQ(requests[0].channels, 1u);
  EXPECT_EQ(requests[0].samplesPerSecond, 22050u);
  EXPECT_EQ(requests[0].bitsPerSample, 8u);
  EXPECT_EQ(requests[0].sampleBytes, 200u);
}

TEST_F(PlaySoundTest, FileAndMemorySourcesAreRead) {
  std::string path = std::string(KX_SOUND_FIXTURES) + "/click.wav";
  PlaySound(path.c_str(), nullptr, SND_FILENAME | SND_SYNC);
  HRSRC found = FindResource(HInstance(), MAKEINTRESOURCE(1001), "WAVE");
  ASSERT_NE(found, nullptr);
  // Memory playback receives a bare pointer and no length, so the extent of the sound has to come
  // from the WAV data itself.
  PlaySound(static_cast<LPCSTR>(LockResource(LoadResource(HInstance(), found))), nullptr, SND_MEMORY);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].source, "file:" + path);
  EXPECT_TRUE(requests[0].parsed);
  EXPECT_EQ(requests[1].source, "memory");
  EXPECT_TRUE(requests[1].parsed);
  // The file and the resource hold the same number of sample bytes, so both routes must arrive at
  // the same size.
  EXPECT_EQ(requests[1].sampleBytes, requests[0].sampleBytes);
}

TEST_F(PlaySoundTest, MissingSoundsFailQuietly) {
  EXPECT_EQ(PlaySound("/no/such/file.wav", nullptr, SND_FILENAME | SND_NODEFAULT), FALSE);
  EXPECT_EQ(PlaySound(MAKEINTRESOURCE(7), HInstance(), SND_RESOURCE), FALSE);
  ASSERT_EQ(requests.size(), 2u);
  // FALSE alone proves little, since a good sound also returns it while output is off. The parsed
  // flag tells a missing source from a found one.
  EXPECT_FALSE(requests[0].parsed);
  EXPECT_FALSE(requests[1].parsed);
}

TEST_F(PlaySoundTest, NullSoundAndPurgeStop) {
  // Stopping succeeds even with output off. With SND_PURGE the name "x" is not looked up as a
  // sound, and the request is recorded as a stop.
  EXPECT_EQ(PlaySound(nullptr, nullptr, 0), TRUE);
  EXPECT_EQ(PlaySound("x", nullptr, SND_PURGE), TRUE);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].source, "stop");
  EXPECT_EQ(requests[1].source, "stop");
}
