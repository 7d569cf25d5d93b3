/*
 * Tests loading and saving the correction file against real files in a fresh temporary folder. A
 * load reads at most two lines, longitude then latitude, and keeps each text with its integer
 * value. Any failure is held as an exception pointer beside the lines read before it. A save
 * checks both texts, writes them as CRLF-ended lines, and replaces the old file only when the
 * whole write succeeds. The fixture helpers write and read raw bytes and list the folder, so each
 * test checks the content and that no temporary file is left. POSIX-only cases cover permissions,
 * ownership and symbolic links.
 */
#include "corrections/correction_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "core/errors.h"
#include "tests/temporary_folder.h"
#include "tests/vectors.h"

namespace miralto {
namespace {

namespace fs = std::filesystem;

// A fresh empty directory per test, removed afterwards.
class CorrectionFileTest : public ::testing::Test {
 protected:
  void WriteFile(const std::string& bytes) {
    // Binary mode keeps CR and LF bytes exactly as given, and the temporary stream flushes and
    // closes at the end of the statement, before the code under test reads the file.
    std::ofstream(CorrectionFilePath(dir_), std::ios::binary) << bytes;
  }
  std::string ReadFile() {
    std::ifstream in(CorrectionFilePath(dir_), std::ios::binary);
    // Reads the whole file as raw bytes, so CRLF pairs and any leading mark are compared
    // unchanged.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      // Taken as UTF-8 bytes rather than through the narrow encoding, so a non-ASCII file name
      // compares the same on every platform.
      const std::u8string name = entry.path().filename().u8string();
      names.emplace_back(name.begin(), name.end());
    }
    return names;
  }

  testing::TemporaryFolder folder_;
  // Initialised from folder_, which must stay declared first so it is constructed before this
  // member reads its path.
  fs::path dir_ = folder_.path();
};

struct LoadCase {
  const char* name;
  // A null pointer writes nothing, which is how the NoFile case differs from the Empty case with
  // its zero bytes.
  const char* bytes;  // nullptr: no file
  std::vector<CorrectionLine> lines;
  const char* failure;  // "" or the ErrorTag of the failure
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// Gives "" when nothing failed; otherwise it rethrows the stored exception to see its type. Any
// exception not derived from Error becomes "error:unexpected", so a wrong exception type fails the
// comparison instead of escaping the test.
std::string FailureTag(const CorrectionLoad& load) {
  if (!load.failure) return "";
  try {
    std::rethrow_exception(load.failure);
  } catch (const Error& error) {
    return testing::ErrorTag(error.kind());
  } catch (...) {
    return "error:unexpected";
  }
}

class LoadTest : public CorrectionFileTest, public ::testing::WithParamInterface<LoadCase> {};

// Lines read before a failure are kept. In OverflowSecondLine, "5" stays with value 5 while the
// second line's overflow is reported. A file that exists counts as present even when the load
// fails.
TEST_P(LoadTest, SetsTheLinesReadBeforeAnyFailure) {
  const LoadCase& c = GetParam();
  if (c.bytes != nullptr) WriteFile(c.bytes);
  const CorrectionLoad load = LoadCorrections(dir_);
  EXPECT_EQ(load.present, c.bytes != nullptr);
  ASSERT_EQ(load.lines.size(), c.lines.size());
  for (std::size_t i = 0; i < c.lines.size(); ++i) {
    EXPECT_EQ(load.lines[i].text, c.lines[i].text) << "line " << i + 1;
    EXPECT_EQ(load.lines[i].value, c.lines[i].value) << "line " << i + 1;
  }
  EXPECT_EQ(FailureTag(load), c.failure);
}

// Worked values: " 12.5" gives 12 and "13.5" gives 14, so halves round to even. "12abc" gives 12
// from its leading number, and "abc" gives 0. A two-byte partial mark is not stripped and stays as
// the text of a single line, which then ends the file too early. A third line is never read.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadTest,
    ::testing::Values(
        LoadCase{"NoFile", nullptr, {}, ""},
        LoadCase{"CrLf", "-193\r\n106\r\n", {{"-193", -193}, {"106", 106}}, ""},
        LoadCase{"LastLineUnended", "-193\r\n106", {{"-193", -193}, {"106", 106}}, ""},
        LoadCase{"ThirdLineIgnored", "1\r\n2\r\n3\r\n", {{"1", 1}, {"2", 2}}, ""},
        LoadCase{"OneLine", "12\r\n", {{"12", 12}}, "error:end of file"},
        LoadCase{"Empty", "", {}, "error:end of file"},
        LoadCase{"SecondLineEmpty", "12\r\n\r\n", {{"12", 12}, {"", 0}}, ""},
        LoadCase{"LfOnly", "5\n6\n", {{"5", 5}, {"6", 6}}, ""},
        LoadCase{"ByteOrderMark", "\xEF\xBB\xBF-5\r\n6\r\n", {{"-5", -5}, {"6", 6}}, ""},
        LoadCase{"ShortFileNoMark", "\xEF\xBB", {{"\xEF\xBB", 0}}, "error:end of file"},
        LoadCase{"HalvesToEven", " 12.5\r\n13.5\r\n", {{" 12.5", 12}, {"13.5", 14}}, ""},
        LoadCase{"NotNumbers", "12abc\r\nabc\r\n", {{"12abc", 12}, {"abc", 0}}, ""},
        LoadCase{"OverflowFirstLine", "3000000000\r\n5\r\n", {}, "error:overflow error"},
        LoadCase{"OverflowSecondLine", "5\r\n3000000000\r\n", {{"5", 5}}, "error:overflow error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CorrectionFileTest, ADirectoryOfThatNameCountsAsAbsent) {
  // A directory at the file's path gives no present flag, no lines and no failure, the same as
  // having no file at all.
  fs::create_directory(CorrectionFilePath(dir_));
  const CorrectionLoad load = LoadCorrections(dir_);
  EXPECT_FALSE(load.present);
  EXPECT_TRUE(load.lines.empty());
  EXPECT_FALSE(load.failure);
}

TEST_F(CorrectionFileTest, TheFileNameIsUnicode) {
  WriteFile("1\r\n2\r\n");
  // Also shows that the file name is the only entry, so writing leaves nothing else in the folder.
  EXPECT_EQ(Entries(), std::vector<std::string>{"\xe4\xbf\xae\xe6\xad\xa3.txt"});
}

TEST_F(CorrectionFileTest, SavingWritesTheTextsUnchangedAndReturnsTheirValues) {
  // An empty text is written as an empty line and counts as 0. The return value carries the parsed
  // values, longitude then latitude.
  const Corrections values = SaveCorrections(dir_, "", "5");
  EXPECT_EQ(ReadFile(), "\r\n5\r\n");
  EXPECT_EQ(values.lon, 0);
  EXPECT_EQ(values.lat, 5);

  SaveCorrections(dir_, " 12.5 ", "\xef\xbc\x91");  // a full-width digit one, kept as UTF-8
  // The texts go in byte for byte, with no trimming of spaces and no change to the non-ASCII
  // digit.
  EXPECT_EQ(ReadFile(), " 12.5 \r\n\xef\xbc\x91\r\n");
  EXPECT_EQ(Entries().size(), 1u) << "a temporary file was left behind";
}

TEST_F(CorrectionFileTest, SavedTextsLoadBackWithTheSameValues) {
  const Corrections saved = SaveCorrections(dir_, "-193", "106");
  const CorrectionLoad load = LoadCorrections(dir_);
  ASSERT_EQ(load.lines.size(), 2u);
  EXPECT_EQ(load.lines[0].text, "-193");
  EXPECT_EQ(load.lines[1].text, "106");
  EXPECT_EQ(load.lines[0].value, saved.lon);
  EXPECT_EQ(load.lines[1].value, saved.lat);
}

TEST_F(CorrectionFileTest, ATextStartingWithAByteOrderMarkLoadsBackWhole) {
  // The ByteOrderMark load case strips one leading mark. This test checks that a mark belonging to
  // the saved text is still there after reading back.
  SaveCorrections(dir_,
                  "\xEF\xBB\xBF"
                  "5",
                  "6");
  const CorrectionLoad load = LoadCorrections(dir_);
  ASSERT_EQ(load.lines.size(), 2u);
  EXPECT_EQ(load.lines[0].text,
            "\xEF\xBB\xBF"
            "5");
}

TEST_F(CorrectionFileTest, AnOverflowChangesNothing) {
  WriteFile("-193\r\n106\r\n");
  // Each field is checked before anything is written, so an overflow in either position throws and
  // leaves the old content in place.
  EXPECT_THROW(SaveCorrections(dir_, "5", "3000000000"), OverflowError);
  EXPECT_THROW(SaveCorrections(dir_, "3000000000", "5"), OverflowError);
  EXPECT_EQ(ReadFile(), "-193\r\n106\r\n");
  EXPECT_EQ(Entries().size(), 1u);
}

// Tests run as root, for whom a read-only directory is still writable: make the write fail by
// putting a directory where the file goes, or a file where the directory goes.
// What a save writes is what the next start reads: a text the file cannot hold in its line is
// refused, naming the field, and the old file stays as it was.
TEST_F(CorrectionFileTest, ATextTheFileCannotHoldInItsLineIsRefused) {
  WriteFile("1\r\n2\r\n");
  // Exactly kMaxCorrectionLine bytes, the longest text accepted; adding "2" makes it one byte
  // over.
  const std::string longest = std::string(kMaxCorrectionLine - 1, ' ') + "7";
  const struct {
    std::string lon, lat, field;
  } cases[] = {
      {"5\n6", "7", "longitude correction"},
      {"5", "7\r\n8", "latitude correction"},
      {"5", "\n", "latitude correction"},
      {longest + "2", "7", "longitude correction"},
  };
  for (const auto& c : cases) {
    try {
      SaveCorrections(dir_, c.lon, c.lat);
      ADD_FAILURE() << "saved " << c.lon << " / " << c.lat;
    } catch (const ConversionError& error) {
      // The message must open with the field's name and ": ", which tells the user which of the
      // two texts was refused.
      EXPECT_EQ(std::string(error.what()).substr(0, c.field.size() + 2), c.field + ": ");
    }
    // After each refusal the old two lines are still there and no temporary file has been added.
    EXPECT_EQ(ReadFile(), "1\r\n2\r\n");
    EXPECT_EQ(Entries().size(), 1u);
  }
  // A lone CR, and the longest text, come back as they were written.
  SaveCorrections(dir_, "5\r6\r", longest);
  const CorrectionLoad load = LoadCorrections(dir_);
  ASSERT_EQ(load.lines.size(), 2u);
  EXPECT_EQ(load.lines[0].text, "5\r6\r");
  EXPECT_EQ(load.lines[1].text, longest);
  EXPECT_FALSE(load.failure);
}

// The file holds two short lines: a huge one is an error found without reading the rest.
TEST_F(CorrectionFileTest, AnOverlongLineIsAnErrorWithoutReadingTheRest) {
  const struct {
    std::string bytes;
    std::size_t lines;  // read before the failure
  } cases[] = {
      {std::string(kMaxCorrectionLine + 1, '1') + "\r\n2\r\n", 0},
      {"1\r\n" + std::string(kMaxCorrectionLine + 1, ' ') + "\n", 1},
  };
  for (const auto& c : cases) {
    WriteFile(c.bytes);
    const CorrectionLoad load = LoadCorrections(dir_);
    EXPECT_EQ(load.lines.size(), c.lines);
    EXPECT_EQ(FailureTag(load), "error:file error");
  }
  // A gigabyte of one line, sparse on disk: read whole, it takes seconds and gigabytes.
  WriteFile("1");
  // Extends the file to 2^30 bytes (1,073,741,824) of zeros after the "1", all on one line with no
  // line end.
  fs::resize_file(CorrectionFilePath(dir_), std::uintmax_t{1} << 30);
  const auto start = std::chrono::steady_clock::now();
  const CorrectionLoad load = LoadCorrections(dir_);
  // Only a reader that stops once the line passes the length limit finishes within this bound.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_EQ(FailureTag(load), "error:file error");
  // What follows the second line is not read.
  WriteFile("1\r\n2\r\n");
  fs::resize_file(CorrectionFilePath(dir_), std::uintmax_t{1} << 30);
  const CorrectionLoad two = LoadCorrections(dir_);
  EXPECT_FALSE(two.failure);
  EXPECT_EQ(two.lines.size(), 2u);
}

TEST_F(CorrectionFileTest, AFailedSaveLeavesTheOldStateAndNoTemporaryFile) {
  // A directory with content at the file's path cannot be replaced, so the save must fail.
  fs::create_directory(CorrectionFilePath(dir_));
  fs::path kept = CorrectionFilePath(dir_) / "kept";
  std::ofstream(kept) << "x";
  EXPECT_THROW(SaveCorrections(dir_, "1", "2"), FileError);
  // The directory and its file survive, and the folder still holds only that one entry.
  EXPECT_TRUE(fs::is_directory(CorrectionFilePath(dir_)));
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_EQ(Entries().size(), 1u) << "a temporary file was left behind";
}

TEST_F(CorrectionFileTest, FileErrorsNameThePathAndTheSystemReason) {
  const fs::path not_a_directory = dir_ / "plain";
  // A regular file is used as the save folder, so opening any path inside it fails at the system
  // level.
  std::ofstream(not_a_directory) << "x";
  try {
    SaveCorrections(not_a_directory, "1", "2");
    FAIL() << "saved into a file";
  } catch (const FileError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find(not_a_directory.string()), std::string::npos) << message;
#ifdef _WIN32
    // Windows tells a path through a file from a missing folder by neither name nor code.
    constexpr const char* kReason = "No such file or directory";
#else
    // The POSIX text for ENOTDIR, which the message must include word for word.
    constexpr const char* kReason = "Not a directory";
#endif
    EXPECT_NE(message.find(kReason), std::string::npos) << message;
  }
}

TEST_F(CorrectionFileTest, LoadFailuresNameTheFileAndTheLine) {
  WriteFile("5\r\n3000000000\r\n");
  try {
    std::rethrow_exception(LoadCorrections(dir_).failure);
  } catch (const OverflowError& error) {
    const std::string message = error.what();
    // The message names the line number and the quoted folder path, and quotes the offending text.
    EXPECT_NE(message.find("line 2 of \"" + dir_.string()), std::string::npos) << message;
    EXPECT_NE(message.find("3000000000"), std::string::npos) << message;
  }
}

TEST_F(CorrectionFileTest, SavingCreatesAMissingFolder) {
  const fs::path folder = dir_ / "config" / "miralto";
  // Both "config" and "miralto" are missing; the save creates them before writing.
  SaveCorrections(folder, "1", "2");
  std::ifstream in(CorrectionFilePath(folder), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "1\r\n2\r\n");
}

#ifndef _WIN32

struct stat Status(const fs::path& path) {
  struct stat status {};
  // lstat reports the entry itself rather than what a link points to. On failure the zero-filled
  // struct is returned, so later mode checks also fail.
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

// A file the user may not write stays as it is, with its values, and the message says why.
TEST_F(CorrectionFileTest, AFileTheUserMayNotWriteIsRefused) {
  if (testing::RunningAsRoot()) GTEST_SKIP() << "permissions do not bind root; run as a user";
  WriteFile("-193\r\n106\r\n");
  // Mode 0440: nobody may write, so the save must be refused.
  fs::permissions(CorrectionFilePath(dir_), fs::perms::owner_read | fs::perms::group_read);
  try {
    SaveCorrections(dir_, "1", "2");
    FAIL() << "a read-only file was replaced";
  } catch (const FileError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find(CorrectionFilePath(dir_).string()), std::string::npos) << message;
    EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
  }
  EXPECT_EQ(ReadFile(), "-193\r\n106\r\n");
  // The mask keeps the permission bits and drops the file-type bits; the file must still be 0440
  // and not replaced by a new default-mode file.
  EXPECT_EQ(Status(CorrectionFilePath(dir_)).st_mode & 07777, 0440u);
  EXPECT_EQ(Entries().size(), 1u) << "a temporary file was left behind";
}

// The file may be writable while its folder is not: the temporary file cannot be made, and the
// save fails whole.
TEST_F(CorrectionFileTest, AFolderTheUserMayNotWriteFailsTheSaveWhole) {
  if (testing::RunningAsRoot()) GTEST_SKIP() << "permissions do not bind root; run as a user";
  WriteFile("-193\r\n106\r\n");
  // Mode 0500: the folder can be read and entered, but no entry can be created in it.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_THROW(SaveCorrections(dir_, "1", "2"), FileError);
  // Restored before the checks, so the temporary folder can still delete its entries afterwards.
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(ReadFile(), "-193\r\n106\r\n");
  EXPECT_EQ(Entries().size(), 1u) << "a temporary file was left behind";
}

class ModeTest : public CorrectionFileTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(ModeTest, ASaveKeepsTheFilesPermissions) {
  WriteFile("-193\r\n106\r\n");
  // The cases include modes with others-read but no group bits (0604) and an execute bit (0700);
  // each must survive the replacement exactly.
  fs::permissions(CorrectionFilePath(dir_), static_cast<fs::perms>(GetParam()));
  SaveCorrections(dir_, "1", "2");
  EXPECT_EQ(ReadFile(), "1\r\n2\r\n");
  EXPECT_EQ(Status(CorrectionFilePath(dir_)).st_mode & 07777, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeTest, ::testing::Values(0600u, 0640u, 0604u, 0666u, 0700u));

TEST_F(CorrectionFileTest, ASaveByRootKeepsTheFilesOwner) {
  if (!testing::RunningAsRoot()) GTEST_SKIP() << "only root may give a file to another user";
  WriteFile("-193\r\n106\r\n");
  constexpr uid_t kUser = 65534;  // nobody
  constexpr gid_t kGroup = 65534;
  // The file is handed to another user and group first, so keeping root's own ids after the save
  // would fail the checks.
  ASSERT_EQ(::chown(CorrectionFilePath(dir_).c_str(), kUser, kGroup), 0);
  SaveCorrections(dir_, "1", "2");
  const struct stat status = Status(CorrectionFilePath(dir_));
  EXPECT_EQ(status.st_uid, kUser);
  EXPECT_EQ(status.st_gid, kGroup);
}

struct LinkCase {
  const char* name;
  // Names and destinations are UTF-8 literals; a destination starting with "@" is made absolute by
  // the test.
  std::vector<std::pair<const char*, const char*>> links;  // link name -> what it points to
  const char* file;  // where the content must land, relative to the test folder
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkTest : public CorrectionFileTest, public ::testing::WithParamInterface<LinkCase> {};

// "@" in a link's destination stands for the test folder, to make an absolute link.
TEST_P(LinkTest, ASaveWritesThroughTheLinkAndKeepsIt) {
  const LinkCase& c = GetParam();
  fs::create_directory(dir_ / "real");
  std::ofstream(dir_ / "real" / "target.txt") << "-193\r\n106\r\n";
  for (const auto& [name, destination] : c.links) {
    std::string to = destination;
    // For example, "@/real/target.txt" becomes the test folder's path followed by
    // "/real/target.txt".
    if (to.front() == '@') to = dir_.string() + to.substr(1);
    // Cast through char8_t so the path reads the name as UTF-8 whatever the narrow encoding is.
    fs::create_symlink(to, dir_ / fs::path(reinterpret_cast<const char8_t*>(name)));
  }
  SaveCorrections(dir_, "1", "2");
  for (const auto& link : c.links) {
    // Each link must still be a link after the save, not replaced by a regular file.
    EXPECT_TRUE(fs::is_symlink(dir_ / fs::path(reinterpret_cast<const char8_t*>(link.first))))
        << link.first;
  }
  std::ifstream in(dir_ / c.file, std::ios::binary);
  // The new content lands at the end of the chain; in the Dangling case the save creates the
  // missing target.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "1\r\n2\r\n");
  // "real" may hold only the target, plus new.txt when the dangling link created it; anything more
  // is a leftover temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "real"), {}),
            fs::exists(dir_ / "real" / "new.txt") ? 2 : 1)
      << "a temporary file was left behind";
  // The top level holds the links and the "real" folder, nothing more.
  EXPECT_EQ(Entries().size(), c.links.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkTest,
    ::testing::Values(
        LinkCase{"Relative", {{"修正.txt", "real/target.txt"}}, "real/target.txt"},
        LinkCase{"Absolute", {{"修正.txt", "@/real/target.txt"}}, "real/target.txt"},
        LinkCase{"Chain", {{"修正.txt", "hop"}, {"hop", "real/target.txt"}}, "real/target.txt"},
        LinkCase{"Dangling", {{"修正.txt", "real/new.txt"}}, "real/new.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CorrectionFileTest, ALoopOfLinksIsAFileError) {
  fs::create_symlink("b", dir_ / "a");
  fs::create_symlink("a", dir_ / "b");
  // The correction file's path points into a two-link cycle, so it resolves nowhere.
  fs::create_symlink("a", CorrectionFilePath(dir_));
  try {
    SaveCorrections(dir_, "1", "2");
    FAIL() << "saved through a loop of links";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("symbolic links"), std::string::npos) << error.what();
  }
  // The two links and the correction-file link are still the only entries.
  EXPECT_EQ(Entries().size(), 3u);
}

#endif  // _WIN32

// The whole English texts, which the batch converter and the bindings pass on; {file} stands for
// the correction file's path.
TEST_F(CorrectionFileTest, EnglishMessagesAreWhole) {
  const std::u8string path8 = CorrectionFilePath(dir_).u8string();
  // The expected messages quote the file's path as UTF-8 between double quotes.
  const std::string file = "\"" + std::string(path8.begin(), path8.end()) + "\"";
  // A null failure yields "no failure", so a load that should have failed shows up as a readable
  // mismatch.
  auto message = [&](const std::exception_ptr& failure) -> std::string {
    try {
      if (failure) std::rethrow_exception(failure);
    } catch (const Error& error) {
      return error.Message();
    }
    return "no failure";
  };
  // Turns a throw into an exception pointer, so save failures go through the same message lambda
  // as load failures.
  auto saving = [&](const char* lon, const char* lat) {
    try {
      SaveCorrections(dir_, lon, lat);
      return std::exception_ptr();
    } catch (...) {
      return std::current_exception();
    }
  };
  const std::string range = " is outside the integer range -2147483648 to 2147483647";
  const std::string two = "; it needs two: the longitude and the latitude correction";
  const struct {
    std::string bytes;  // the file before loading
    std::string expected;
  } loads[] = {
      {"", "end of file: the correction file " + file + " ends after no line" + two},
      {"7\n", "end of file: the correction file " + file + " ends after one line" + two},
      {"5\r\n-3e9\r\n", "overflow error: line 2 of " + file +
                            " (latitude correction): the value -3000000000" + range},
      {"3e9\r\n1\r\n", "overflow error: line 1 of " + file +
                           " (longitude correction): the value 3000000000" + range},
      {"1\r\n" + std::string(300, '9') + "\r\n",
       "file error: line 2 of " + file +
           " (latitude correction): the line is longer than 256 bytes, too long for a correction"},
  };
  for (const auto& load : loads) {
    WriteFile(load.bytes);
    EXPECT_EQ(message(LoadCorrections(dir_).failure), load.expected);
  }
  // Saves start with no file, so each expected message comes from checking the texts alone.
  fs::remove(CorrectionFilePath(dir_));
  EXPECT_EQ(message(saving("1", "2147483648")),
            "overflow error: latitude correction: the value 2147483648" + range);
  EXPECT_EQ(
      message(saving("5\n6", "7")),
      "conversion error: longitude correction: the text \"5\\x0a6\" holds a line break, which "
      "the correction file cannot keep in its line");
  // A directory with a child at the file's path cannot be replaced; only the message's start is
  // compared, since the system reason after it differs by platform.
  fs::create_directories(CorrectionFilePath(dir_) / "x");
  const std::string cannot_write = "file error: cannot write the correction file " + file + ": ";
  EXPECT_EQ(message(saving("1", "2")).substr(0, cannot_write.size()), cannot_write);
}

}  // namespace
}  // namespace miralto
