// The fixed messages of lists, streams, persistence and profile files, with
// the framework's wording.  Texts with %s, %d or %x are formats.
#pragma once

// Supplies the message texts that the list and stream code passes to its exceptions, either as
// they stand or through CreateFmt and Format. Arguments fill the placeholders from left to right,
// so a change to their number, type or order must be matched wherever the text is used.
inline constexpr const char* SAssignError = "Cannot assign a %s to a %s";
// TList::IndexError fills in the rejected index itself, so -1 gives "List index out of bounds
// (-1)".
inline constexpr const char* SListIndexError = "List index out of bounds (%d)";
inline constexpr const char* SListCapacityError = "List capacity out of bounds (%d)";
// A page control's PageIndex beyond its last page: the value, the last index.
inline constexpr const char* SPageIndexError = "%d is an invalid PageIndex value.  PageIndex must be between 0 and %d";
// TList::SetCount uses this for a negative count only, since a larger count simply grows the list.
inline constexpr const char* SListCountError = "List count out of bounds (%d)";
inline constexpr const char* SDuplicateString = "String list does not allow duplicates";
inline constexpr const char* SSortedListError = "Operation not allowed on sorted list";
inline constexpr const char* SDuplicateItem = "List does not allow duplicates ($0%x)";
inline constexpr const char* SReadError = "Stream read error";
// Serves WriteBuffer when too few bytes were written, and also the SetSize methods of handle and
// memory streams.
inline constexpr const char* SWriteError = "Stream write error";
// The file name comes first and the system's reason second; both are strings, so swapped arguments
// would still format.
inline constexpr const char* SFOpenErrorEx = "Cannot open file \"%s\". %s";
inline constexpr const char* SFCreateErrorEx = "Cannot create file \"%s\". %s";
// Covers a failed allocation as well as an end position that overflows 64 bits.
inline constexpr const char* SMemoryStreamError = "Out of memory while expanding memory stream";
inline constexpr const char* SCantWriteResourceStreamError = "Can't write to a read-only resource stream";
inline constexpr const char* SResNotFound = "Resource %s not found";
inline constexpr const char* SClassNotFound = "Class %s not found";
inline constexpr const char* SInvalidImage = "Invalid stream format";
inline constexpr const char* SInvalidProperty = "Invalid property";
inline constexpr const char* SInvalidPropertyValue = "Invalid property value";
inline constexpr const char* SUnknownProperty = "Property %s does not exist";
inline constexpr const char* SDuplicateName = "A component named %s already exists";
inline constexpr const char* SInvalidName = "''%s'' is not a valid component name";
inline constexpr const char* SDuplicateClass = "A class named %s already exists";
inline constexpr const char* SIniFileWriteError = "Unable to write to %s";
inline constexpr const char* SIniFileReadError = "Unable to read %s: %s";
