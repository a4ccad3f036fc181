// The library list, the interface slots and the binding, in process,
// against the fake helper library.

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <filesystem>

#include "finisher/intf_general.h"
#include "platform/winapi/base/TempFolder.h"
#include "tests/finisher/FinisherInstall.h"
#include "winapi/base/MessageBox.h"

namespace {

// The tests pass this folder to a TLibraryList and then load the plain name helper.dll, so both
// fake libraries must carry that file name and lie in separate folders.
std::string FolderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

// Points the fake helper's log at a fresh file and clears its settings.
class FakeHelperEnvironment {
public:
  // Clears the settings, so a test must create this object before it sets a FAKE_HELPER_ variable
  // of its own. Created before the library list as well, it outlives the list, and the line
  // written at unloading still reaches the log.
  FakeHelperEnvironment() {
    setenv("FAKE_HELPER_LOG", log_.c_str(), 1);
    for (const char* name : {"FAKE_HELPER_NO_INSTANCE", "FAKE_HELPER_FAIL", "FAKE_HELPER_LANGUAGE"}) unsetenv(name);
  }
  ~FakeHelperEnvironment() {
    for (const char* name : {"FAKE_HELPER_LOG", "FAKE_HELPER_NO_INSTANCE", "FAKE_HELPER_FAIL"}) unsetenv(name);
  }
  std::vector<std::string> Log() const { return ReadLines(log_); }
  // Compares whole lines, so counting "load" does not count "unload".
  long Count(const std::string& line) const {
    std::vector<std::string> log = Log();
    return std::count(log.begin(), log.end(), line);
  }

private:
  // Must stay declared before log_, whose initial value is built from it; members are initialised
  // in the order of their declaration.
  TempFolder dir_;
  std::string log_ = dir_ / "helper.log";
};

bool IsLoaded(const std::string& path) {
  // RTLD_NOLOAD gives a handle only if the library is in memory already and does not load it. A
  // handle found this way counts as one more reference, so without the dlclose below this check
  // would itself keep the library loaded.
  void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (!handle) return false;
  dlclose(handle);
  return true;
}

TEST(TLibraryList, LoadsOneCopyPerNameWhateverItsCaseAndFreesItOnce) {
  FakeHelperEnvironment env;
  // A copy left over from an earlier test would spoil the counts below, as dlopen would then just
  // add a reference and the library would not log a new load.
  ASSERT_FALSE(IsLoaded(FAKE_HELPER_PATH));
  {
    TLibraryList list(FolderOf(FAKE_HELPER_PATH));
    HMODULE first = list.Get("helper.dll");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list.Get("HELPER.DLL"), first);
    EXPECT_EQ(list.Get("Helper.Dll"), first);
    EXPECT_EQ(list.Count(), 1);
    // The list keeps the name as first given; the later spellings add no entry.
    EXPECT_EQ(list.Names(0), "helper.dll");
    EXPECT_EQ(list.Handles(0), first);
    EXPECT_EQ(list.Find("hElPeR.dLl"), 0);
    EXPECT_EQ(list.Find("helper.dl"), -1);
    EXPECT_TRUE(IsLoaded(FAKE_HELPER_PATH));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // One load, one free: nothing keeps the library in memory.
    EXPECT_FALSE(IsLoaded(FAKE_HELPER_PATH));
  }
  EXPECT_EQ(env.Count("load"), 1);
  // Counted after the list is destroyed, so this also shows that its destructor does not free
  // again what Clear has freed.
  EXPECT_EQ(env.Count("unload"), 1);
}

TEST(TLibraryList, AFailedLoadChangesNothing) {
  TLibraryList list(FolderOf(FAKE_HELPER_PATH));
  // A library is loaded first, so that the count of 1 below proves both that the failed names were
  // not added and that the existing entry stayed.
  ASSERT_NE(list.Load("helper.dll"), nullptr);
  EXPECT_EQ(list.Load("missing.dll"), nullptr);
  EXPECT_EQ(list.Get("missing.dll"), nullptr);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Find("missing.dll"), -1);
}

TEST(TLibraryList, LoadsPlainNamesFromItsFolderOnly) {
  TLibraryList list("/opt/hivemill");
  EXPECT_EQ(list.PathOf("helper.dll"), "/opt/hivemill/helper.dll");
  EXPECT_EQ(list.PathOf("/usr/lib/other.so"), "/usr/lib/other.so");
  // A folder that already ends in a separator gets no second one.
  TLibraryList rooted("/");
  EXPECT_EQ(rooted.PathOf("helper.dll"), "/helper.dll");
  // The current folder holds a helper.dll, the list's folder none.
  TempFolder empty;
  TempFolder current;
  std::filesystem::copy_file(FAKE_HELPER_PATH, current / "helper.dll");
  std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(current.Path());
  TLibraryList elsewhere(empty.Path());
  EXPECT_EQ(elsewhere.Get("helper.dll"), nullptr);
  // Without a folder (the program's own path unknown) nothing relative
  // loads, not even the copy in the current folder.
  TLibraryList noFolder("");
  // The "./" matters: dlopen takes a name with a slash as a path from the current folder, where a
  // copy does lie, while a plain name is looked up in the system's library folders. The list has
  // to refuse both.
  EXPECT_EQ(noFolder.Get("./helper.dll"), nullptr);
  EXPECT_EQ(noFolder.Get("helper.dll"), nullptr);
  EXPECT_EQ(noFolder.Count(), 0);
  // The current folder belongs to the whole process. The checks above are EXPECT and not ASSERT,
  // so a failed one still gets here and later tests start from the right place.
  std::filesystem::current_path(saved);
}

TEST(BindInterface, AFailedSlotIsNeverAskedAgain) {
  FakeHelperEnvironment env;
  setenv("FAKE_HELPER_NO_INSTANCE", "Globals", 1);
  TLibraryList list(FolderOf(FAKE_HELPER_PATH));
  TInterfaceSlot slot;
  EXPECT_EQ(BindInterface(slot, list, "helper.dll", IID_Globals, 0), nullptr);
  EXPECT_EQ(slot.State, TInterfaceSlot::ssFailed);
  unsetenv("FAKE_HELPER_NO_INSTANCE");  // would succeed now, but is not asked
  EXPECT_EQ(BindInterface(slot, list, "helper.dll", IID_Globals, 0), nullptr);
  // The refused request is logged too, so a count of 1 means that the second call was answered
  // from the slot's state alone.
  EXPECT_EQ(env.Count("GetInstance Globals 0"), 1);
}

TEST(BindInterface, ABoundSlotGivesItsReferenceWithoutAskingAgain) {
  FakeHelperEnvironment env;
  TLibraryList list(FolderOf(FAKE_HELPER_PATH));
  TInterfaceSlot slot;
  IHelperUnknown* first = BindInterface(slot, list, "helper.dll", IID_Options, 7);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(slot.State, TInterfaceSlot::ssBound);
  // The different case of the name makes no difference, and the same pointer comes back.
  EXPECT_EQ(BindInterface(slot, list, "HELPER.dll", IID_Options, 7), first);
  EXPECT_EQ(env.Count("GetInstance Options 7"), 1);
  // The reference answers for its own interface.
  void* same = nullptr;
  EXPECT_EQ(first->QueryInterface(IID_Options, &same), HELPER_S_OK);
  EXPECT_EQ(same, static_cast<void*>(static_cast<Options*>(first)));
  EXPECT_EQ(first->QueryInterface(IID_Globals, &same), HELPER_E_NOINTERFACE);
  // Two references are open here, one from the binding and one from the successful QueryInterface;
  // the refused one added none. The releases therefore report 1 and then 0, after which the slot's
  // pointer must not be used again.
  EXPECT_EQ(first->Release(), 1u);
  EXPECT_EQ(first->Release(), 0u);
}

TEST(BindInterface, AMissingLibraryOrFactoryLeavesTheSlotFailed) {
  TempFolder empty;
  TLibraryList none(empty.Path());
  TInterfaceSlot missing;
  EXPECT_EQ(BindInterface(missing, none, "helper.dll", IID_Helper, 0), nullptr);
  EXPECT_EQ(missing.State, TInterfaceSlot::ssFailed);
  EXPECT_EQ(none.Count(), 0);

  // Here the library loads but offers no factory. The slot fails as for a missing file, yet the
  // list keeps the library and counts 1 instead of 0.
  TLibraryList noFactory(FolderOf(FAKE_HELPER_WITHOUT_FACTORY_PATH));
  TInterfaceSlot slot;
  EXPECT_EQ(BindInterface(slot, noFactory, "helper.dll", IID_Helper, 0), nullptr);
  EXPECT_EQ(slot.State, TInterfaceSlot::ssFailed);
  EXPECT_EQ(noFactory.Count(), 1);  // loaded, and freed by the list
}

// ---- String results ------------------------------------------------------------

using TStringCall = std::function<HelperResult(char*, std::uint32_t, std::uint32_t*)>;

// Builds a well-behaved source: it reports the length without the terminator on each call, even
// when it refuses the buffer, so that the reader can come back with a larger one.
TStringCall Giving(std::string value) {
  return [value](char* buffer, std::uint32_t size, std::uint32_t* length) {
    *length = static_cast<std::uint32_t>(value.size());
    // An equal size is too small as well, because the terminator needs a byte: 255 characters fit
    // a buffer of 256, 256 characters do not.
    if (!buffer || size <= value.size()) return HELPER_E_BUFFER_TOO_SMALL;
    std::memcpy(buffer, value.c_str(), value.size() + 1);
    return HELPER_S_OK;
  };
}

TEST(ReadHelperString, FollowsTheBufferProtocol) {
  // The sizes lie around the reader's first buffer of 256 bytes: 255 is the longest value that
  // fits at once, 256 the shortest that needs a second call.
  for (std::size_t size : {0u, 1u, 255u, 256u, 257u, 5000u}) {
    std::string value(size, 'v');
    EXPECT_EQ(ReadHelperString(Giving(value), "op"), value) << size;
  }
}

TEST(ReadHelperString, NeverReadsBeyondTheBuffer) {
  // Claims success but fills the whole buffer without a terminator.
  TStringCall unterminated = [](char* buffer, std::uint32_t size, std::uint32_t* length) {
    std::memset(buffer, 'x', size);
    *length = 3;
    return HELPER_S_OK;
  };
  // The reported length of 3 does not shorten the result: the value runs to a terminator or, as
  // here, to the end of the buffer.
  EXPECT_EQ(ReadHelperString(unterminated, "op"), std::string(256, 'x'));
}

TEST(ReadHelperString, RaisesForFailuresAndForValuesThatNeverFit) {
  TStringCall failing = [](char*, std::uint32_t, std::uint32_t* length) {
    *length = 0;
    return HELPER_E_FAIL;
  };
  // Doubled on each call, so the answers are 600, 1200, 2400 and so on, and a buffer made for one
  // answer is too small for the next. The reader must give up instead of following it.
  std::uint32_t grow = 300;
  TStringCall growing = [&grow](char*, std::uint32_t, std::uint32_t* length) {
    *length = (grow *= 2);
    return HELPER_E_BUFFER_TOO_SMALL;
  };
  TStringCall lying = [](char*, std::uint32_t, std::uint32_t* length) {
    *length = 10;  // too small, yet claims to fit
    return HELPER_E_BUFFER_TOO_SMALL;
  };
  for (const TStringCall& call : {failing, growing, lying}) {
    try {
      ReadHelperString(call, "helper.dll::Globals: settings base");
      ADD_FAILURE() << "no exception";
    } catch (const EHelperError& error) {
      EXPECT_EQ(error.Message(), "helper.dll::Globals: settings base failed to give its value");
    }
  }
}

TEST(ReadHelperString, RefusesLengthsAboveTheCapWithoutABufferForThem) {
  EXPECT_EQ(ReadHelperString(Giving(std::string(MaxHelperStringLength, 'v')), "op").size(), MaxHelperStringLength);
  // The claims start one above the cap. The last one would wrap to 0 in 32 bits if a byte for the
  // terminator were added before the check.
  for (std::uint32_t claimed : {MaxHelperStringLength + 1, 0x0FFFFFFFu, 0xFFFFFFFFu}) {
    std::uint32_t largest = 0;
    TStringCall claiming = [&](char*, std::uint32_t size, std::uint32_t* length) {
      largest = std::max(largest, size);
      *length = claimed;
      return HELPER_E_BUFFER_TOO_SMALL;
    };
    EXPECT_THROW(ReadHelperString(claiming, "op"), EHelperError) << claimed;
    // The largest buffer offered may hold a value at the cap plus its terminator, so the claim
    // itself must not decide how much is allocated.
    EXPECT_LE(largest, MaxHelperStringLength + 1) << claimed;
  }
}

TEST(UserLanguageCode, KeepsTwoCharactersOfTheAbbreviation) {
  const char* saved = std::getenv("LC_ALL");
  // Copied because setenv may overwrite the text that getenv points to; afterwards saved only
  // tells whether the variable existed.
  std::string restore = saved ? saved : "";
  struct Case {
    const char* locale;
    const char* code;
  };
  // The code is not the first half of the locale name: ja_JP gives JP, the first two letters of
  // the Windows abbreviation JPN, and not JA.
  for (const Case& c : {Case{"de_DE.UTF-8", "DE"}, Case{"en_US", "EN"}, Case{"C", "EN"}, Case{"ja_JP", "JP"}}) {
    setenv("LC_ALL", c.locale, 1);
    EXPECT_EQ(UserLanguageCode(), c.code) << c.locale;
  }
  setenv("LC_ALL", "eo", 1);
  EXPECT_THROW(UserLanguageCode(), EOSError);
  if (saved)
    setenv("LC_ALL", restore.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

// ---- Message boxes ---------------------------------------------------------------

struct TSeenBox {
  std::string text, caption;
  UINT type;
};

// Takes the place of real message boxes while it lives: the hook records each one and answers OK
// at once, so no test waits for a click. The hook holds a pointer to this object, so the object
// must not be copied or moved; the destructor puts the previous hook back.
class CapturedBoxes {
public:
  CapturedBoxes() {
    previous_ = SetMessageBoxHook([this](HWND, const std::string& text, const std::string& caption, UINT type) {
      boxes.push_back({text, caption, type});
      return IDOK;
    });
  }
  ~CapturedBoxes() { SetMessageBoxHook(previous_); }
  std::vector<TSeenBox> boxes;

private:
  TMessageBoxHook previous_;
};

TEST(THelperBinding, MessagesAreTopmostTaskModalWithTheCaptionFromGlobals) {
  FakeHelperEnvironment env;
  setenv("FAKE_HELPER_NO_INSTANCE", "Helper", 1);
  CapturedBoxes captured;
  {
    THelperBinding binding(FolderOf(FAKE_HELPER_PATH), nullptr);
    binding.ShowMessage("before", MB_ICONINFORMATION);
    binding.GlobalsIntf();
    binding.ShowMessage("after", MB_ICONQUESTION);
    EXPECT_THROW(binding.HelperIntf(), TProgramHalt);
    EXPECT_THROW(binding.HelperIntf(), TProgramHalt);  // reported again, not bound again
  }
  // Two shown messages and one report for each of the two failed HelperIntf calls, although Helper
  // was requested from the library just once.
  ASSERT_EQ(captured.boxes.size(), 4u);
  EXPECT_EQ(captured.boxes[0].caption, "HivemillFinish");
  EXPECT_EQ(captured.boxes[0].type, MB_ICONINFORMATION | MB_TOPMOST | MB_TASKMODAL);
  EXPECT_EQ(captured.boxes[1].caption, "Hivemill Finish");
  EXPECT_EQ(captured.boxes[1].type, MB_ICONQUESTION | MB_TOPMOST | MB_TASKMODAL);
  EXPECT_EQ(captured.boxes[2].type, MB_ICONERROR | MB_TOPMOST | MB_TASKMODAL);
  EXPECT_NE(captured.boxes[2].text.find("library helper.dll::Helper. \r\n\r\nIt may"), std::string::npos);
  EXPECT_EQ(env.Count("GetInstance Helper 0"), 1);
}

TEST(THelperBinding, ShutDownRunsOnceAndReleasesEveryBoundInterface) {
  FakeHelperEnvironment env;
  {
    THelperBinding binding(FolderOf(FAKE_HELPER_PATH), reinterpret_cast<HINSTANCE>(0x1234));
    binding.StartUp();
    // 4660 is 0x1234 in decimal: the instance handle given to the binding reaches the Localizer
    // request.
    EXPECT_EQ(env.Count("GetInstance Localizer 4660"), 1);
    binding.ShutDown();
    binding.ShutDown();
  }
  std::vector<std::string> log = env.Log();
  // ShutDown was called twice and the destructor ran after it, yet the store was closed once.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Options.CloseStore"), 1);
  for (const char* name : {"Localizer", "Globals", "Helper", "Options"})
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string(name) + ".Release 0"), 1) << name;
  // The library goes last, as the code of the interfaces lies in it and a Release after unloading
  // would jump into missing memory.
  EXPECT_EQ(log.back(), "unload");
}

}  // namespace
