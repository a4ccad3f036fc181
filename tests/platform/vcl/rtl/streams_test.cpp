/*
 * Runs the same write, seek, resize and copy checks over memory, string and file streams, then
 * tests what is particular to each kind. The shared cases use a fixture that picks the stream from
 * the test parameter, makes it before the case and frees it afterwards. Reads and writes move one
 * common position, so a case has to set it back before it reads what it wrote. File cases work
 * inside a TempDir of their own, and failures are checked by exception type and often by exact
 * message.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TempDir.h"
#include "vcl/rtl/Streams.h"
#include "vcl/rtl/SysUtils.h"

namespace {

// The same behaviour is expected of every writable stream kind.
class WritableStreams : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    const std::string kind = GetParam();
    if (kind == "memory") stream_ = new TMemoryStream;
    else if (kind == "string") stream_ = new TStringStream;
    else stream_ = new TFileStream(dir_.File("data.bin"), fmCreate);
  }
  // GoogleTest calls this before it destroys the fixture, so a file stream is gone before dir_ is.
  void TearDown() override { stream_->Free(); }

  TempDir dir_;
  TStream* stream_ = nullptr;
};

TEST_P(WritableStreams, WriteSeekAndReadBack) {
  stream_->WriteBuffer("hello world", 11);
  EXPECT_EQ(stream_->Position(), 11);
  EXPECT_EQ(stream_->Size(), 11);

  // An offset from the end is added to the size: 11 - 5 = 6, where "world" begins.
  EXPECT_EQ(stream_->Seek(-5, soFromEnd), 6);
  char buffer[16] = {};
  EXPECT_EQ(stream_->Read(buffer, 100), 5);  // only what is there
  EXPECT_STREQ(buffer, "world");

  EXPECT_EQ(stream_->Seek(0, soFromBeginning), 0);
  EXPECT_EQ(stream_->Seek(6, soFromCurrent), 6);
  // Overwrites in place: byte 6 turns from 'w' to 'W' and the size stays 11.
  stream_->WriteBuffer("W", 1);
  stream_->SetPosition(0);
  std::memset(buffer, 0, sizeof buffer);
  stream_->ReadBuffer(buffer, 11);
  EXPECT_STREQ(buffer, "hello World");
  EXPECT_EQ(stream_->Read(buffer, 1), 0);  // at the end
}

TEST_P(WritableStreams, ReadBufferPastTheEndRaisesReadError) {
  stream_->WriteBuffer("abc", 3);
  stream_->SetPosition(1);
  char buffer[8];
  try {
    // From position 1 only "bc" is left, one byte short of the 3 asked for; ReadBuffer raises
    // where Read would give a smaller count.
    stream_->ReadBuffer(buffer, 3);
    FAIL() << "no exception";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
}

TEST_P(WritableStreams, SetSizeTruncatesAndGrows) {
  stream_->WriteBuffer("abcdef", 6);
  stream_->SetSize(2);
  EXPECT_EQ(stream_->Size(), 2);
  EXPECT_LE(stream_->Position(), 2);
  stream_->SetSize(4);
  stream_->SetPosition(0);
  char buffer[4];
  stream_->ReadBuffer(buffer, 4);
  // The explicit length keeps the two zero bytes that growing added; a plain literal would end at
  // the first.
  EXPECT_EQ(std::string(buffer, 4), std::string("ab\0\0", 4));
}

TEST_P(WritableStreams, CopyFromWholeSourceAndPart) {
  TStringStream source("0123456789");
  // Starts at 7 so that a count of 0 has to rewind the source to yield 10 bytes.
  source.SetPosition(7);
  EXPECT_EQ(stream_->CopyFrom(&source, 0), 10);  // 0: all of it, from the start
  source.SetPosition(2);
  EXPECT_EQ(stream_->CopyFrom(&source, 3), 3);
  EXPECT_EQ(stream_->Size(), 13);
  stream_->SetPosition(0);
  char buffer[13];
  stream_->ReadBuffer(buffer, 13);
  EXPECT_EQ(std::string(buffer, 13), "0123456789234");
  // Only "89" is left here, fewer than the 5 bytes asked for.
  source.SetPosition(8);
  EXPECT_THROW(stream_->CopyFrom(&source, 5), EReadError);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WritableStreams, ::testing::Values("memory", "string", "file"));

TEST(MemoryStream, WritingPastTheEndFillsTheGapWithZeros) {
  TMemoryStream stream;
  stream.SetPosition(4);
  stream.WriteBuffer("x", 1);
  ASSERT_EQ(stream.Size(), 5);
  EXPECT_EQ(std::string(static_cast<const char*>(stream.Memory()), 5), std::string("\0\0\0\0x", 5));
}

TEST(MemoryStream, SeekBeforeTheStartFailsAndKeepsThePosition) {
  TMemoryStream stream;
  stream.WriteBuffer("abc", 3);
  EXPECT_EQ(stream.Seek(-4, soFromCurrent), -1);
  EXPECT_EQ(stream.Position(), 3);
}

TEST(MemoryStream, ClearEmptiesTheStream) {
  TMemoryStream stream;
  stream.WriteBuffer("abc", 3);
  stream.Clear();
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(stream.Position(), 0);
  EXPECT_EQ(stream.Memory(), nullptr);
}

TEST(MemoryStream, SavesAndLoadsFiles) {
  TempDir dir;
  TMemoryStream out;
  // The count is explicit because the data begins with a zero byte: 2 + 7 = 9 bytes.
  out.WriteBuffer("\x00\x01payload", 9);
  out.SaveToFile(dir.File("m.bin"));
  EXPECT_EQ(TempDir::Read(dir.File("m.bin")), std::string("\x00\x01payload", 9));

  TMemoryStream in;
  in.LoadFromFile(dir.File("m.bin"));
  EXPECT_EQ(in.Size(), 9);
  EXPECT_EQ(in.Position(), 0);
  EXPECT_EQ(std::memcmp(in.Memory(), "\x00\x01payload", 9), 0);

  TStringStream text;
  in.SaveToStream(&text);
  EXPECT_EQ(text.DataString(), std::string("\x00\x01payload", 9));
}

TEST(MemoryStream, ManySmallWritesKeepEveryByte) {
  TMemoryStream stream;
  for (int i = 0; i < 100000; ++i) {
    // The pattern repeats every 251 bytes, so a lost or doubled block shows up as a shift unless
    // its length is a multiple of 251.
    const char c = static_cast<char>(i % 251);
    stream.WriteBuffer(&c, 1);
  }
  ASSERT_EQ(stream.Size(), 100000);
  const auto* bytes = static_cast<const unsigned char*>(stream.Memory());
  for (int i = 0; i < 100000; i += 997) ASSERT_EQ(bytes[i], i % 251);
}

// A read-only view such as a resource stream.
class TViewStream : public TCustomMemoryStream {
public:
  // SetPointer gets a writable pointer, hence the cast; the test below expects writes to raise and
  // the data to stay as it was.
  TViewStream(const char* data, std::int64_t size) { SetPointer(const_cast<char*>(data), size); }
};

TEST(CustomMemoryStream, ReadsAViewAndRefusesWrites) {
  static const char data[] = "resource";
  TViewStream view(data, 8);
  char buffer[4];
  view.ReadBuffer(buffer, 4);
  EXPECT_EQ(std::string(buffer, 4), "reso");
  try {
    view.WriteBuffer("x", 1);
    FAIL() << "no exception";
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message(), "Stream write error");
  }
  EXPECT_THROW(view.SetSize(2), EStreamError);
  EXPECT_EQ(std::string(data), "resource");
}

TEST(StringStream, DataStringAndStringReads) {
  TStringStream stream("abc");
  EXPECT_EQ(stream.Position(), 0);
  EXPECT_EQ(stream.ReadString(2), "ab");
  // ReadString gives what is left instead of raising, and leaves the position at the end, so
  // WriteString appends.
  EXPECT_EQ(stream.ReadString(10), "c");
  stream.WriteString("def");
  EXPECT_EQ(stream.DataString(), "abcdef");
}

TEST(FileStream, MissingFileRaisesOpenErrorWithTheSystemReason) {
  TempDir dir;
  const std::string name = dir.File("missing.txt");
  try {
    TFileStream stream(name, fmOpenRead | fmShareDenyNone);
    FAIL() << "no exception";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file \"" + name + "\". No such file or directory");
  }
}

TEST(FileStream, CreateInAMissingFolderRaisesCreateError) {
  TempDir dir;
  const std::string name = dir.File("no/such/file");
  try {
    TFileStream stream(name, fmCreate);
    FAIL() << "no exception";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file \"" + name + "\". No such file or directory");
  }
}

TEST(FileStream, ADirectoryIsNotAFile) {
  TempDir dir;
  // Linux lets a directory be opened for reading, so the stream has to turn it down itself.
  EXPECT_THROW(TFileStream(dir.Path(), fmOpenRead), EFOpenError);
}

TEST(FileStream, ModesGovernAccess) {
  TempDir dir;
  const std::string name = dir.File("f.txt");
  TempDir::Write(name, "original");
  {
    // Each stream closes at the end of its block, before the file is opened again or its content
    // compared.
    TFileStream reader(name, fmOpenRead);
    EXPECT_EQ(reader.Size(), 8);
    EXPECT_THROW(reader.WriteBuffer("x", 1), EWriteError);
  }
  {
    TFileStream writer(name, fmOpenWrite | fmShareExclusive);
    // fmOpenWrite keeps the old content, so only byte 0 changes; fmCreate further down empties the
    // file.
    writer.WriteBuffer("O", 1);
    char c;
    EXPECT_EQ(writer.Read(&c, 1), 0);
  }
  EXPECT_EQ(TempDir::Read(name), "Original");
  {
    TFileStream both(name, fmOpenReadWrite);
    both.Seek(0, soFromEnd);
    both.WriteBuffer("!", 1);
  }
  EXPECT_EQ(TempDir::Read(name), "Original!");
  { TFileStream create(name, fmCreate); }
  EXPECT_EQ(TempDir::Read(name), "");
}

}  // namespace
