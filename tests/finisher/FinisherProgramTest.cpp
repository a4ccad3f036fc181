// HivemillFinish run as a program: start-up and end-of-process sequences,
// reports, and every mode against real files.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/finisher/FinisherInstall.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kLoadError =
    "An error occurred while loading library %s. \r\n\r\nIt may have been removed. Please reinstall the "
    "application. If the problem persists, contact technical support.";

// Works on a copy of the text and puts the name where the %s stands. The constant must keep that
// mark, since replace throws when find does not meet it.
std::string LoadErrorFor(const std::string& displayName) {
  std::string text = kLoadError;
  return text.replace(text.find("%s"), 2, displayName);
}

// What MessageBoxA writes to standard error for one box.
std::string Box(const std::string& caption, const std::string& icon, const std::string& text) {
  return caption + " [" + icon + "]\n" + text + "\n";
}

// The log of a normal start, line by line. DE comes from the LANG of de_DE.UTF-8 that
// TFinisherInstall::Run sets. Other tests derive their expectation from this list by removing or
// replacing lines by their text, and one takes the first nine entries, so a new entry near the top
// means adjusting that number.
const Lines kStartUp = {
    "load",
    "GetInstance Globals 0",
    "GetInstance Helper 0",
    "GetInstance Options 0",
    "Globals.GetSettingsBase",
    "Options.OpenStore 0x80000001 Software\\Hivemill\\Settings",
    "Options.SetDefault Language=DE",
    "Options.CommitStart",
    "GetInstance Localizer program",
    "Options.ReadString Language",
    "Localizer.SetLanguage DE",
    "Globals.GetLanguageSource",
    "Localizer.SetLanguageSource hivemill",
};

// The store is closed while Options is still held, and the library is unloaded after the last
// release.
const Lines kEnd = {
    "Options.CloseStore", "Localizer.Release 0", "Globals.Release 0", "Helper.Release 0", "Options.Release 0", "unload",
};

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(FinisherStartUp, BindsAppliesTheLanguageRunsTheModeAndReleasesInOrder) {
  TFinisherInstall install;
  TFinisherRun run = install.Run({"/na"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.StandardError, "");
  // Compares the complete log, so an extra call or a changed order fails as well. The /na mode
  // adds a single line of its own between start and end.
  EXPECT_EQ(install.Log(), Join({kStartUp, {"Helper.GetWindowsFolder"}, kEnd}));
}

TEST(FinisherStartUp, TheStoredLanguageWinsOverTheLocaleDefault) {
  TFinisherInstall install;
  // Stands for a language already in the store. The locale still offers DE as the default, but the
  // value read back afterwards decides.
  TFinisherRun run = install.Run({"/na"}, {{"FAKE_HELPER_LANGUAGE", "FR"}});
  EXPECT_EQ(run.ExitCode, 0);
  Lines log = install.Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "Localizer.SetLanguage FR"), log.end());
}

TEST(FinisherStartUp, ALocaleWithoutAbbreviationSkipsOnlyTheLanguageDefault) {
  // Each pair goes in over the LANG that Run sets: the first replaces it, the second adds LC_ALL,
  // which takes precedence over LANG.
  for (const auto& [variable, value] : std::map<std::string, std::string>{{"LANG", "eo.UTF-8"}, {"LC_ALL", "1234"}}) {
    TFinisherInstall install;
    TFinisherRun run = install.Run({"/na"}, {{variable, value}, {"FAKE_HELPER_LANGUAGE", "IT"}});
    EXPECT_EQ(run.ExitCode, 0) << value;
    EXPECT_EQ(run.StandardError, "") << value;
    Lines expected = Join({kStartUp, {"Helper.GetWindowsFolder"}, kEnd});
    // Without a code there is no default to set and so nothing to commit; both lines disappear
    // while the rest of the start stays as it was.
    std::erase(expected, "Options.SetDefault Language=DE");
    std::erase(expected, "Options.CommitStart");
    std::replace(expected.begin(), expected.end(), std::string("Localizer.SetLanguage DE"),
                 std::string("Localizer.SetLanguage IT"));
    EXPECT_EQ(install.Log(), expected) << value;
    EXPECT_TRUE(std::filesystem::exists(install.WinIni())) << "the mode ran for " << value;
  }
}

TEST(FinisherStartUp, AFailingLanguageDefaultIsIgnored) {
  TFinisherInstall install;
  TFinisherRun run = install.Run({"/na"}, {{"FAKE_HELPER_FAIL", "Options.SetDefault"}});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.StandardError, "");
  Lines expected = Join({kStartUp, {"Helper.GetWindowsFolder"}, kEnd});
  std::erase(expected, "Options.CommitStart");
  // Nothing is stored and the default was refused, so the language read back is empty and the log
  // line ends after the method's name. The commit is missing because it follows a successful
  // SetDefault.
  std::replace(expected.begin(), expected.end(), std::string("Localizer.SetLanguage DE"),
               std::string("Localizer.SetLanguage"));
  EXPECT_EQ(install.Log(), expected);
}

TEST(FinisherReports, AMissingHelperNamesGlobalsAndRunsNoMode) {
  // An empty path installs no library; the other one loads but has no factory. Both end in the
  // same report, which names Globals because it is the first interface asked for.
  for (const std::string& helper : {std::string(), std::string(FAKE_HELPER_WITHOUT_FACTORY_PATH)}) {
    // One argument list would write win.ini and the other would start Hivemill, so each leaves a
    // trace if its mode runs in spite of the error.
    for (const Lines& args : {Lines{"/a"}, Lines{}}) {
      TFinisherInstall install("app", helper);
      TFinisherRun run = install.Run(args);
      EXPECT_EQ(run.ExitCode, 0);
      EXPECT_EQ(run.StandardError, Box("HivemillFinish", "error", LoadErrorFor("helper.dll::Globals")));
      EXPECT_FALSE(std::filesystem::exists(install.WinIni()));
      // Waits just 300 ms, as no start is expected and the full wait would be spent in each round.
      EXPECT_EQ(install.LaunchRecord(300), "");
    }
  }
}

TEST(FinisherReports, AHelperInTheCurrentFolderIsNotUsed) {
  // The finisher runs with the root as its current folder; a helper there
  // must not stand in for the missing one beside the program.
  TFinisherInstall install("app", "");
  std::filesystem::copy_file(FAKE_HELPER_PATH, install.Root("helper.dll"));
  TFinisherRun run = install.Run({"/na"});
  EXPECT_EQ(run.StandardError, Box("HivemillFinish", "error", LoadErrorFor("helper.dll::Globals")));
  // The fake writes a line as soon as it is loaded, so an empty log shows that the copy was not
  // even opened.
  EXPECT_EQ(install.Log(), Lines{});
}

TEST(FinisherReports, AnInterfaceThatIsNotGivenEndsTheProgramWithItsName) {
  struct Case {
    const char* missing;
    std::string caption;
    Lines log;
  };
  // Each log shows how far the start came. Without Globals the caption is the built-in one, as
  // there is nobody to ask; later failures fetch its two parts first. Interfaces bound so far are
  // released, and the store is closed only in the Localizer case, where it had been opened.
  const Case cases[] = {
      {"Globals", "HivemillFinish", {"load", "GetInstance Globals 0", "unload"}},
      {"Helper",
       "Hivemill Finish",
       {"load", "GetInstance Globals 0", "GetInstance Helper 0", "Globals.GetCaptionFirst", "Globals.GetCaptionSecond",
        "Globals.Release 0", "unload"}},
      {"Options",
       "Hivemill Finish",
       {"load", "GetInstance Globals 0", "GetInstance Helper 0", "GetInstance Options 0", "Globals.GetCaptionFirst",
        "Globals.GetCaptionSecond", "Globals.Release 0", "Helper.Release 0", "unload"}},
      {"Localizer",
       "Hivemill Finish",
       Join({Lines(kStartUp.begin(), kStartUp.begin() + 9),
             {"Globals.GetCaptionFirst", "Globals.GetCaptionSecond", "Options.CloseStore", "Globals.Release 0",
              "Helper.Release 0", "Options.Release 0", "unload"}})},
  };
  for (const Case& c : cases) {
    TFinisherInstall install;
    TFinisherRun run = install.Run({"/na"}, {{"FAKE_HELPER_NO_INSTANCE", c.missing}});
    // Even a failed start ends with exit code 0; the report is the sole sign of it.
    EXPECT_EQ(run.ExitCode, 0) << c.missing;
    EXPECT_EQ(run.StandardError, Box(c.caption, "error", LoadErrorFor(std::string("helper.dll::") + c.missing)))
        << c.missing;
    EXPECT_EQ(install.Log(), c.log) << c.missing;
    EXPECT_FALSE(std::filesystem::exists(install.WinIni())) << c.missing;
  }
}

TEST(FinisherReports, AFailingOperationShowsItsMessageWithAnExclamation) {
  TFinisherInstall install;
  TFinisherRun run = install.Run({"/na"}, {{"FAKE_HELPER_FAIL", "Options.OpenStore"}});
  EXPECT_EQ(run.ExitCode, 0);
  // The library is there but an operation failed, so the box is a warning that names the operation
  // and its result code, not the error box about a missing library.
  EXPECT_EQ(run.StandardError,
            Box("Hivemill Finish", "warning", "helper.dll::Options: open store failed (0x80004005)"));
  EXPECT_FALSE(std::filesystem::exists(install.WinIni()));
  Lines log = install.Log();
  ASSERT_GE(log.size(), 2u);
  // CloseStore is called although opening failed. Localizer is absent from the releases because it
  // is bound after the store is opened.
  EXPECT_EQ(Lines(log.end() - 5, log.end()),
            (Lines{"Options.CloseStore", "Globals.Release 0", "Helper.Release 0", "Options.Release 0", "unload"}));
}

TEST(FinisherReports, CaptionPartsComeFromGlobals) {
  TFinisherInstall install;
  // Refusing Localizer is a way to get a box after Globals is bound. The two caption parts are
  // joined with a blank.
  TFinisherRun run = install.Run({"/na"}, {{"FAKE_HELPER_NO_INSTANCE", "Localizer"},
                                           {"FAKE_HELPER_CAPTION1", "Korvex Hivemill"},
                                           {"FAKE_HELPER_CAPTION2", "2.0"}});
  EXPECT_EQ(run.StandardError, Box("Korvex Hivemill 2.0", "error", LoadErrorFor("helper.dll::Localizer")));
}

// ---- Modes -------------------------------------------------------------------

std::string WinIniWith(const std::string& runValue) {
  // Surrounds the value with things a careless rewrite would lose: a comment, a blank line, other
  // sections, neighbouring keys and CRLF line ends. The section name is in lower case while the
  // program itself creates [WINDOWS], so finding it must not depend on case.
  return "; written by hand\r\n[fonts]\r\nArial=arial.ttf\r\n\r\n[windows]\r\nload=\r\nRUN=" + runValue +
         "\r\nBeep=yes\r\n[ports]\r\nCOM1:=9600,n,8,1\r\n";
}

TEST(FinisherModes, RegisterWritesTheOwnPathAndUnregisterLeavesAnEmptyValue) {
  TFinisherInstall install;
  std::ofstream(install.WinIni(), std::ios::binary) << WinIniWith("C:\\old\\entry.exe");

  ASSERT_EQ(install.Run({"/a"}).ExitCode, 0);
  std::string registered = ReadWholeFile(install.WinIni());
  EXPECT_NE(registered.find("RUN=" + install.Program()), std::string::npos) << registered;
  EXPECT_EQ(registered.find("C:\\old\\entry.exe"), std::string::npos);

  // Works on the file as the /a run left it, so the comparison below covers both rewrites
  // together.
  ASSERT_EQ(install.Run({"/na"}).ExitCode, 0);
  std::string unregistered = ReadWholeFile(install.WinIni());
  // Only the value changed; every other byte of the file stayed.
  EXPECT_EQ(unregistered, WinIniWith("")) << unregistered;
  EXPECT_FALSE(install.Launched());
}

TEST(FinisherModes, RegisterCreatesTheSectionAndKeyWhenMissing) {
  TFinisherInstall install;
  // Unregistering serves as well as registering here: with no win.ini yet, storing the empty value
  // has to create the file, the section and the key.
  ASSERT_EQ(install.Run({"/na"}).ExitCode, 0);
  std::string content = ReadWholeFile(install.WinIni());
  EXPECT_NE(content.find("[WINDOWS]"), std::string::npos) << content;
  EXPECT_NE(content.find("RUN="), std::string::npos) << content;
}

TEST(FinisherModes, AnUnwritableWinIniIsReportedByTheDefaultHandler) {
  TFinisherInstall install;
  // The folder does not exist, so win.ini cannot be created in it.
  TFinisherRun run = install.Run({"/a"}, {{"FAKE_HELPER_WINDOWS", install.Root("no such folder")}});
  // Unlike a helper error, this one reaches the default handler and gives exit code 1.
  EXPECT_EQ(run.ExitCode, 1);
  // A search from the back limited to position 0 finds the text only at the very start, so this
  // tests for a beginning.
  EXPECT_EQ(run.StandardError.rfind("Application Error [error]\nException ", 0), 0u) << run.StandardError;
  EXPECT_NE(run.StandardError.find(" in module HivemillFinish."), std::string::npos) << run.StandardError;
  Lines log = install.Log();
  ASSERT_FALSE(log.empty());
  // The library is unloaded on this way out too.
  EXPECT_EQ(log.back(), "unload");
}

TEST(FinisherModes, AWinIniThatCannotBeReadOrWrittenIsReportedAndKeptWhole) {
  for (const char* mode : {"/a", "/na"}) {
    TFinisherInstall install;
    const std::string content = WinIniWith("C:\\old\\entry.exe");
    std::ofstream(install.WinIni(), std::ios::binary) << content;
    // Without any permission the file can be neither read nor written. A program that took the
    // unreadable file for an empty one and replaced it would lose the other settings, which the
    // last check would show.
    std::filesystem::permissions(install.WinIni(), std::filesystem::perms::none);
    TFinisherRun run = install.Run({mode});
    EXPECT_EQ(run.ExitCode, 1) << mode;
    EXPECT_EQ(run.StandardError.rfind("Application Error [error]\nException ", 0), 0u) << run.StandardError;
    // Gives this process its access back; the content could not be read for the comparison
    // otherwise.
    std::filesystem::permissions(install.WinIni(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(ReadWholeFile(install.WinIni()), content) << mode;
  }
}

// Which mode a run performed, from what it left behind.
std::string ModeSeen(const TFinisherInstall& install, bool expectLaunch) {
  if (install.LaunchRecord(expectLaunch ? 3000 : 300) != "") return "launch";
  if (!std::filesystem::exists(install.WorkFolder())) return "clean";
  std::string ini = ReadWholeFile(install.WinIni());
  // Asked before the next line because a registered path has replaced RUN=before as well and would
  // otherwise pass for an unregistered one.
  if (ini.find("RUN=" + install.Program()) != std::string::npos) return "register";
  if (ini.find("RUN=before") == std::string::npos) return "unregister";
  return "none";
}

TEST(FinisherModes, OnlyTheExactFirstArgumentSelectsAMode) {
  struct Case {
    Lines args;
    std::string expected;
  };
  // The first argument must match as a whole and in its case: "/R", "r" and "/r " with a blank
  // behind it all fall through to the launch. An empty first argument still counts as the first,
  // so the "/r" after it is ignored, as are further arguments after a valid mode.
  const Case cases[] = {
      {{}, "launch"},
      {{"/R"}, "launch"},
      {{"/A"}, "launch"},
      {{"/NA"}, "launch"},
      {{"r"}, "launch"},
      {{"/r "}, "launch"},
      {{"", "/r"}, "launch"},
      {{"/Done:x"}, "launch"},
      {{"/r"}, "clean"},
      {{"/r", "/a", "more"}, "clean"},
      {{"/a", "/na"}, "register"},
      {{"/na", "/r"}, "unregister"},
  };
  for (const Case& c : cases) {
    TFinisherInstall install;
    // The starting state that ModeSeen needs: a known value in win.ini and a work folder with a
    // file in it.
    std::ofstream(install.WinIni()) << "[WINDOWS]\nRUN=before\n";
    std::filesystem::create_directories(install.WorkFolder());
    std::ofstream(install.WorkFolder() + "/file") << "x";

    ASSERT_EQ(install.Run(c.args).ExitCode, 0);
    std::string shown;
    for (const std::string& a : c.args) shown += "[" + a + "]";
    EXPECT_EQ(ModeSeen(install, c.expected == "launch"), c.expected) << shown;
  }
}

TEST(FinisherModes, LaunchStartsHivemillFromItsOwnFolderWithTheWorkFolder) {
  // The Windows folder is reported once without and once with a separator at its end; both must
  // give the same work folder, with no doubled slash.
  for (const char* reported : {"", "/"}) {
    TFinisherInstall install("a folder with blanks");
    TFinisherRun run = install.Run({}, {{"FAKE_HELPER_WINDOWS", install.Windows() + reported}});
    EXPECT_EQ(run.ExitCode, 0);
    // The fake records its own path and then each argument on a line of its own, so an application
    // folder with blanks would show up as broken if the path were split.
    EXPECT_EQ(install.LaunchRecord(), install.App() + "/Hivemill.exe\n/Done:" + install.WorkFolder() + "\n")
        << "reported as " << install.Windows() + reported;
  }
}

TEST(FinisherModes, LaunchKeepsAWorkFolderWithBlanksInOneArgument) {
  TFinisherInstall install;
  // Only a name: the folder is not created, since launching passes the path on without needing it
  // to exist.
  std::string windows = install.Root("Windows Folder");
  TFinisherRun run = install.Run({"ignored"}, {{"FAKE_HELPER_WINDOWS", windows}});
  EXPECT_EQ(run.ExitCode, 0);
  // The blank stays within one line of the record, which means that the whole path arrived as one
  // argument.
  EXPECT_EQ(install.LaunchRecord(), install.App() + "/Hivemill.exe\n/Done:" + windows + "/Temp/Hivem\n");
}

TEST(FinisherModes, LaunchWithoutHivemillEndsSilently) {
  TFinisherInstall install;
  std::filesystem::remove(install.App() + "/Hivemill.exe");
  TFinisherRun run = install.Run({});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.StandardError, "");
}

// Gives each test a fresh installation with an empty work folder, plus a folder outside it whose
// keep.txt must survive whatever the links in the work folder point to.
class FinisherCleanUp : public ::testing::Test {
protected:
  void SetUp() override {
    work = install.WorkFolder();
    std::filesystem::create_directories(work);
    outside = install.Root("outside");
    std::filesystem::create_directories(outside);
    std::ofstream(outside + "/keep.txt") << "keep";
  }
  std::string Make(const std::string& name) {
    std::ofstream(work + "/" + name) << name;
    return work + "/" + name;
  }
  TFinisherInstall install;
  std::string work;
  std::string outside;
};

TEST_F(FinisherCleanUp, RemovesHiddenReadOnlyLinkedAndPlainEntries) {
  Make("plain.tmp");
  Make(".hidden");
  Make("no extension");
  // On POSIX systems deleting depends on the permissions of the folder, not of the file; the entry
  // is here so that a read-only mark is not taken as a reason to leave it.
  chmod(Make("readonly.dat").c_str(), 0444);
  symlink((outside + "/keep.txt").c_str(), (work + "/file-link").c_str());
  symlink(outside.c_str(), (work + "/folder-link").c_str());
  // A test for existence that follows links would take this one for missing and leave it behind,
  // and the work folder could then not be removed.
  symlink("/nonexistent", (work + "/dangling").c_str());
  // Opening a pipe for reading blocks until somebody writes to it, so the clean-up has to delete
  // it without opening it.
  mkfifo((work + "/pipe").c_str(), 0600);

  TFinisherRun run = install.Run({"/r"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.StandardError, "");
  // symlink_status looks at the entry itself, so even a broken link left in this place would count
  // as existing.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(work)));
  EXPECT_TRUE(std::filesystem::is_directory(install.Windows() + "/Temp"));
  EXPECT_EQ(ReadWholeFile(outside + "/keep.txt"), "keep");
}

TEST_F(FinisherCleanUp, AMissingWorkFolderEndsAtOnce) {
  std::filesystem::remove_all(work);
  TFinisherRun run = install.Run({"/r"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.StandardError, "");
  Lines log = install.Log();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Helper.GetWindowsFolder"), 1);
}

TEST_F(FinisherCleanUp, ASubfolderStaysAndThePassesEnd) {
  Make("file");
  // The subfolder keeps the work folder from becoming empty, so removing it cannot succeed and the
  // passes have to stop at their limit.
  std::filesystem::create_directories(work + "/sub");
  std::ofstream(work + "/sub/inner") << "inner";
  auto started = std::chrono::steady_clock::now();
  TFinisherRun run = install.Run({"/r"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.StandardError, "");
  EXPECT_FALSE(std::filesystem::exists(work + "/file"));
  EXPECT_EQ(ReadWholeFile(work + "/sub/inner"), "inner");  // never recursed into
  // Bounded: ten passes with short pauses, far below a hang.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

TEST_F(FinisherCleanUp, AFileTheSystemRefusesToDeleteStays) {
  if (geteuid() == 0) GTEST_SKIP() << "running as root: folder permissions do not stop deletion";
  std::string file = Make("locked");
  // Takes the write permission from the folder, because that is what deleting an entry needs; the
  // file's own permissions would not protect it.
  chmod(work.c_str(), 0555);
  TFinisherRun run = install.Run({"/r"});
  // Given back before the checks, so that a failed one cannot leave behind a folder that resists
  // removal.
  chmod(work.c_str(), 0755);
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.StandardError, "");
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(std::filesystem::is_directory(work));
}

TEST_F(FinisherCleanUp, AWorkFolderThatIsALinkIsRemovedNotFollowed) {
  std::filesystem::remove_all(work);
  // The work folder's path now leads to the outside folder. Listing and deleting through it would
  // remove keep.txt, so the link has to go as an entry of its own.
  std::filesystem::create_symlink(outside, work);
  TFinisherRun run = install.Run({"/r"});
  EXPECT_EQ(run.ExitCode, 0);
  // Asks about the link itself; a check that followed it could not tell a removed link from a
  // removed target.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(work)));
  EXPECT_EQ(ReadWholeFile(outside + "/keep.txt"), "keep");
}

TEST_F(FinisherCleanUp, ATrailingSeparatorOnTheWindowsFolderNamesTheSameWorkFolder) {
  Make("file");
  // With the separator doubled or the path cut wrongly, the clean-up would miss the folder and
  // still end without a report, so the missing folder is the proof.
  TFinisherRun run = install.Run({"/r"}, {{"FAKE_HELPER_WINDOWS", install.Windows() + "/"}});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(work));
}

}  // namespace
