/*
 * Implements a list of strings with attached objects in two layers. The base layer builds
 * searching, name=value pairs, text forms and stream loading on a few virtual calls that count,
 * read, insert, delete and clear, so a descendant that supplies storage gets the rest. The stored
 * layer keeps text and object together in a vector and, when sorted, finds places by binary
 * search. Changes of several steps run inside an update scope, whose nesting count mutes the
 * events of the single steps and leaves one OnChanging at the start and one OnChange at the end.
 */
#include "vcl/rtl/StringList.h"

#include <exception>
#include <numeric>

#include "vcl/rtl/StableSort.h"
#include "vcl/rtl/Streams.h"
#include "vcl/rtl/SysUtils.h"
#include "vcl/rtl/RTLConsts.h"

namespace {

// Blanks and control characters: where delimited text splits and quotes.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Keeps a BeginUpdate balanced even when the work in between raises.  The
// closing EndUpdate runs OnChange, which may raise: on a normal exit its
// exception goes on to the caller, as out of a try/finally; while another
// exception is already on its way, that one goes on.
class UpdateScope {
public:
  // The number of exceptions in flight is taken here so that the destructor can tell a new one
  // from one that was already there. If BeginUpdate raises, the destructor does not run, and none
  // is needed because the nesting count has not moved yet.
  explicit UpdateScope(TStrings* strings) : strings_(strings), exceptions_(std::uncaught_exceptions()) {
    strings_->BeginUpdate();
  }
  ~UpdateScope() noexcept(false) {
    if (std::uncaught_exceptions() == exceptions_) {
      strings_->EndUpdate();
      return;
    }
    // The stack is being unwound here, and a second exception leaving the destructor would call
    // std::terminate, so it is dropped.
    try {
      strings_->EndUpdate();
    } catch (...) {
    }
  }
  UpdateScope(const UpdateScope&) = delete;
  UpdateScope& operator=(const UpdateScope&) = delete;

private:
  TStrings* strings_;
  int exceptions_;
};
}  // namespace

// ---- TStrings --------------------------------------------------------------

void TStrings::Error(const char* Msg, int Data) { throw EStringListError(Format(Msg, {Data})); }

// Serves descendants that cannot write in place. The object is read before Delete takes it away,
// then both go back at the same index. For the last string Index equals Count() after the
// deletion, so inserting there must be allowed.
void TStrings::Put(int Index, const std::string& S) {
  TObject* object = GetObject(Index);
  UpdateScope update(this);
  Delete(Index);
  InsertObject(Index, S, object);
}

int TStrings::Add(const std::string& S) {
  const int index = Count();
  Insert(index, S);
  return index;
}

int TStrings::AddObject(const std::string& S, TObject* AObject) {
  const int index = Add(S);
  PutObject(index, AObject);
  return index;
}

void TStrings::InsertObject(int Index, const std::string& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

void TStrings::AddStrings(const TStrings* Strings) {
  UpdateScope update(this);
  for (int i = 0; i < Strings->Count(); ++i) AddObject(Strings->Get(i), Strings->GetObject(i));
}

// Assigning a list to itself must stop here, because Clear would empty the source before it is
// copied. The sorted, duplicates and case settings of a TStringList are not copied; a sorted
// target puts the incoming strings in its own order.
void TStrings::Assign(TPersistent* Source) {
  if (Source == this) return;
  if (!Source || !Source->InheritsFrom(TStrings::StaticClass())) {
    TStringsAncestor::Assign(Source);
    return;
  }
  auto* strings = static_cast<TStrings*>(Source);
  UpdateScope update(this);
  Clear();
  delimiter_ = strings->delimiter_;
  quoteChar_ = strings->quoteChar_;
  nameValueSeparator_ = strings->nameValueSeparator_;
  strictDelimiter_ = strings->strictDelimiter_;
  lineBreak_ = strings->lineBreak_;
  AddStrings(strings);
}

// Both pairs are read before anything is written. Put keeps the object already at the index, so
// each Put needs a PutObject after it to bring the other string's object over.
void TStrings::Exchange(int Index1, int Index2) {
  UpdateScope update(this);
  const std::string s1 = Get(Index1);
  TObject* o1 = GetObject(Index1);
  const std::string s2 = Get(Index2);
  TObject* o2 = GetObject(Index2);
  Put(Index1, s2);
  PutObject(Index1, o2);
  Put(Index2, s1);
  PutObject(Index2, o1);
}

// NewIndex is the position the string has afterwards: with A, B, C, Move(0, 2) deletes A, leaving
// B, C, and inserts it at 2, giving B, C, A. It is checked before the deletion so that a bad value
// leaves the list as it was.
void TStrings::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  if (NewIndex < 0 || NewIndex >= Count()) Error(SListIndexError, NewIndex);
  UpdateScope update(this);
  const std::string s = Get(CurIndex);
  TObject* object = GetObject(CurIndex);
  Delete(CurIndex);
  InsertObject(NewIndex, s, object);
}

int TStrings::CompareStrings(const std::string& S1, const std::string& S2) const {
  return AnsiCompareText(S1, S2);
}

int TStrings::IndexOf(const std::string& S) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(Get(i), S) == 0) return i;
  return -1;
}

// Scans from the start, even in a sorted list, and returns the first match under the list's own
// case rule. Strings without a separator are passed over.
int TStrings::IndexOfName(const std::string& Name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string s = Get(i);
    const std::size_t separator = s.find(nameValueSeparator_);
    if (separator != std::string::npos && CompareStrings(s.substr(0, separator), Name) == 0)
      return i;
  }
  return -1;
}

int TStrings::IndexOfObject(TObject* AObject) const {
  for (int i = 0; i < Count(); ++i)
    if (GetObject(i) == AObject) return i;
  return -1;
}

bool TStrings::Equals(const TStrings* Strings) const {
  if (!Strings || Strings->Count() != Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (Get(i) != Strings->Get(i)) return false;
  return true;
}

std::string TStrings::Names(int Index) const {
  const std::string s = Get(Index);
  const std::size_t separator = s.find(nameValueSeparator_);
  return separator == std::string::npos ? std::string() : s.substr(0, separator);
}

std::string TStrings::Values(const std::string& Name) const {
  const int index = IndexOfName(Name);
  return index < 0 ? std::string() : ValueFromIndex(index);
}

void TStrings::SetValues(const std::string& Name, const std::string& Value) {
  const int index = IndexOfName(Name);
  if (!Value.empty()) {
    const std::string entry = Name + nameValueSeparator_ + Value;
    if (index < 0) Add(entry);
    else Put(index, entry);
  } else if (index >= 0) {
    Delete(index);
  }
}

std::string TStrings::ValueFromIndex(int Index) const {
  const std::string s = Get(Index);
  const std::size_t separator = s.find(nameValueSeparator_);
  return separator == std::string::npos ? std::string() : s.substr(separator + 1);
}

void TStrings::SetValueFromIndex(int Index, const std::string& Value) {
  if (Value.empty()) {
    Delete(Index);
    return;
  }
  Put(Index, Names(Index) + nameValueSeparator_ + Value);
}

std::string TStrings::Text() const {
  std::string result;
  for (int i = 0; i < Count(); ++i) {
    result += Get(i);
    result += lineBreak_;
  }
  return result;
}

// A break closes a line and does not open another, so "a\n" gives one string and "a\n\n" gives a
// and an empty one. LineBreak is not consulted when splitting.
void TStrings::SetText(const std::string& Value) {
  UpdateScope update(this);
  Clear();
  std::size_t start = 0;
  const std::size_t n = Value.size();
  while (start < n) {
    std::size_t end = start;
    while (end < n && Value[end] != '\n' && Value[end] != '\r') ++end;
    Add(Value.substr(start, end - start));
    // "\r\n", "\n" and a lone "\r" each end one line.
    if (end < n) end += (Value[end] == '\r' && end + 1 < n && Value[end + 1] == '\n') ? 2 : 1;
    start = end;
  }
}

std::string TStrings::DelimitedTextWith(char Delimiter, char Quote, bool Strict) const {
  // One empty string is written as a pair of quotes, because an empty text would read back as no
  // strings at all.
  if (Count() == 1 && Get(0).empty()) return std::string(2, Quote);
  // Where blanks separate items, a blank delimiter would let empty items
  // vanish on reading; they are quoted then.
  const bool quoteEmpty = !Strict && IsBlank(Delimiter);
  std::string result;
  for (int i = 0; i < Count(); ++i) {
    const std::string s = Get(i);
    bool quote = s.empty() && quoteEmpty;
    for (char c : s)
      if (IsBlank(c) || c == Delimiter || c == Quote) {
        quote = true;
        break;
      }
    if (i > 0) result += Delimiter;
    result += quote ? AnsiQuotedStr(s, Quote) : s;
  }
  return result;
}

// Each pass of the loop reads one item, quoted or plain, then an optional delimiter. Read with a
// comma and a double quote and Strict off, the text a, "b ""c""", gives three items: a, then b
// "c", then an empty one for the final comma.
void TStrings::SetDelimitedTextWith(const std::string& Value, char Delimiter, char Quote,
                                    bool Strict) {
  UpdateScope update(this);
  Clear();
  const std::size_t n = Value.size();
  std::size_t p = 0;
  // Blanks are skipped before an item, after it and after a delimiter, so with a comma as
  // delimiter "a b" and "a , b" both give a and b. A delimiter that is itself a blank is swallowed
  // here as well. In strict mode blanks are data.
  auto skipBlanks = [&] {
    if (!Strict)
      while (p < n && IsBlank(Value[p])) ++p;
  };
  skipBlanks();
  while (p < n) {
    std::string item;
    if (Value[p] == Quote) {
      // Quoted item: a doubled quote stands for one; an unclosed quote takes
      // the rest of the text.
      ++p;
      while (p < n) {
        if (Value[p] == Quote) {
          if (p + 1 < n && Value[p + 1] == Quote) {
            item += Quote;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += Value[p++];
      }
    } else {
      const std::size_t start = p;
      while (p < n && Value[p] != Delimiter && (Strict || !IsBlank(Value[p]))) ++p;
      item = Value.substr(start, p - start);
    }
    Add(item);
    skipBlanks();
    if (p < n && Value[p] == Delimiter) {
      ++p;
      // A delimiter at the very end stands for one more, empty, item.
      if (p == n) Add(std::string());
      skipBlanks();
    }
  }
}

std::string TStrings::CommaText() const { return DelimitedTextWith(',', '"', false); }

void TStrings::SetCommaText(const std::string& Value) { SetDelimitedTextWith(Value, ',', '"', false); }

std::string TStrings::DelimitedText() const {
  return DelimitedTextWith(delimiter_, quoteChar_, strictDelimiter_);
}

void TStrings::SetDelimitedText(const std::string& Value) {
  SetDelimitedTextWith(Value, delimiter_, quoteChar_, strictDelimiter_);
}

// The file is opened and read whole before SetText clears the list, so an open or read error
// leaves the strings as they were.
void TStrings::LoadFromFile(const std::string& FileName) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TStrings::LoadFromStream(TStream* Stream) {
  const std::int64_t size = Stream->Size() - Stream->Position();
  std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  Stream->ReadBuffer(text.data(), static_cast<std::int64_t>(text.size()));
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  SetText(text);
}

void TStrings::SaveToFile(const std::string& FileName) const {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}

void TStrings::SaveToStream(TStream* Stream) const {
  const std::string text = Text();
  Stream->WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

// SetUpdateState runs while the count is still 0, since TStringList fires OnChanging only then. If
// the handler raises, the count has not moved and no EndUpdate is owed.
void TStrings::BeginUpdate() {
  if (updateCount_ == 0) SetUpdateState(true);
  ++updateCount_;
}

// The count drops before SetUpdateState so that Changed sees 0 and fires OnChange. A call without
// a matching BeginUpdate is ignored.
void TStrings::EndUpdate() {
  if (updateCount_ == 0) return;
  --updateCount_;
  if (updateCount_ == 0) SetUpdateState(false);
}

// ---- TStringList -----------------------------------------------------------

void TStringList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) Error(SListIndexError, Index);
}

std::string TStringList::Get(int Index) const {
  CheckIndex(Index);
  return items_[Index].text;
}

TObject* TStringList::GetObject(int Index) const {
  CheckIndex(Index);
  return items_[Index].object;
}

void TStringList::Put(int Index, const std::string& S) {
  if (sorted_) Error(SSortedListError, 0);
  CheckIndex(Index);
  Changing();
  items_[Index].text = S;
  Changed();
}

void TStringList::PutObject(int Index, TObject* AObject) {
  CheckIndex(Index);
  Changing();
  items_[Index].object = AObject;
  Changed();
}

void TStringList::Insert(int Index, const std::string& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(int Index, const std::string& S, TObject* AObject) {
  if (sorted_) Error(SSortedListError, 0);
  if (Index < 0 || Index > Count()) Error(SListIndexError, Index);
  InsertItem(Index, S, AObject);
}

void TStringList::InsertItem(int Index, const std::string& S, TObject* AObject) {
  Changing();
  items_.insert(items_.begin() + Index, Item{S, AObject});
  Changed();
}

void TStringList::Delete(int Index) {
  CheckIndex(Index);
  Changing();
  items_.erase(items_.begin() + Index);
  Changed();
}

void TStringList::Clear() {
  if (items_.empty()) return;
  Changing();
  items_.clear();
  Changed();
}

void TStringList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  std::swap(items_[Index1], items_[Index2]);
  Changed();
}

int TStringList::Add(const std::string& S) { return AddObject(S, nullptr); }

// Starts with the end position; on a sorted list Find overwrites it with the first equal string
// or, when there is none, with the insertion point.
int TStringList::AddObject(const std::string& S, TObject* AObject) {
  int index = Count();
  if (sorted_ && Find(S, index)) {
    switch (duplicates_) {
      case dupIgnore: return index;
      // Error does not return, so this case cannot fall into the next.
      case dupError: Error(SDuplicateString, 0);
      case dupAccept: break;
    }
  }
  InsertItem(index, S, AObject);
  return index;
}

// The base version is enough for an unsorted list, a new name or a deletion, since Add and Delete
// work on a sorted list; only its Put would raise.
void TStringList::SetValues(const std::string& Name, const std::string& Value) {
  const int index = IndexOfName(Name);
  if (!sorted_ || index < 0 || Value.empty()) {
    TStrings::SetValues(Name, Value);
    return;
  }
  // A sorted list cannot be written in place: the pair moves to its new
  // place in the order, keeping its object.
  TObject* object = items_[index].object;
  UpdateScope update(this);
  Delete(index);
  AddObject(Name + NameValueSeparator() + Value, object);
}

int TStringList::IndexOf(const std::string& S) const {
  if (!sorted_) return TStrings::IndexOf(S);
  int index = -1;
  return Find(S, index) ? index : -1;
}

// Binary search for the first string not below S; the list must be in CompareStrings order. In a,
// b, b, c a search for b hits index 1, goes on left to index 0, which is smaller, and ends with
// Index 1. An empty list gives Index 0 and false.
bool TStringList::Find(const std::string& S, int& Index) const {
  int low = 0;
  int high = Count() - 1;
  bool found = false;
  while (low <= high) {
    const int mid = low + (high - low) / 2;
    const int c = CompareStrings(items_[mid].text, S);
    if (c < 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
      if (c == 0) found = true;  // keep going left to the first equal string
    }
  }
  Index = low;
  return found;
}

void TStringList::SortBy(const std::function<int(int, int)>& Compare) {
  if (sorted_ || Count() < 2) return;
  Changing();
  // Sort a permutation first, so that the comparison sees the list as it was
  // for the whole sort, then apply it.
  std::vector<int> order(items_.size());
  std::iota(order.begin(), order.end(), 0);
  StableSort(order, [&](int a, int b) { return Compare(a, b) < 0; });
  std::vector<Item> sorted;
  sorted.reserve(items_.size());
  // Each index occurs once in order, so no item is moved twice; the emptied ones go away with the
  // old vector.
  for (int i : order) sorted.push_back(std::move(items_[i]));
  items_.swap(sorted);
  Changed();
}

void TStringList::Sort() {
  SortBy([this](int a, int b) { return CompareStrings(items_[a].text, items_[b].text); });
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
  SortBy([&](int a, int b) { return Compare(this, a, b); });
}

// Sort runs while sorted_ is still false, because SortBy does nothing on a sorted list. Switching
// off leaves the strings in their present order.
void TStringList::SetSorted(bool Value) {
  if (sorted_ == Value) return;
  if (Value) Sort();
  sorted_ = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (caseSensitive_ == Value) return;
  // Set before sorting, because CompareStrings reads it; sorted_ is lowered for the time of the
  // sort so that SortBy does its work.
  caseSensitive_ = Value;
  if (sorted_) {
    sorted_ = false;
    Sort();
    sorted_ = true;
  }
}

int TStringList::CompareStrings(const std::string& S1, const std::string& S2) const {
  return caseSensitive_ ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && onChanging_) onChanging_(this);
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && onChange_) onChange_(this);
}

void TStringList::SetUpdateState(bool Updating) {
  if (Updating) Changing();
  else Changed();
}
