/*
 * Derives processor flags, vendor and name from CPUID leaves, and forwards the 2x and 4x
 * downsampling to the fastest supported kernel. The detection functions read leaves only through
 * the TKxCPUIDSource they are given; KxMachineCPUID supplies the one for the running processor.
 * KxUtilsInitialize fills CPUFlags and ntFamily, so before it runs the flags are empty and
 * NTPresent answers false. MMXCPU asks the processor and not CPUFlags, which is why TKxNoMMXScope
 * has to change both the flags and a counter.
 */
#include "foundation/KxUtils.h"

#include <cstdio>
#include <string_view>

#include "foundation/KxResampleKernels.h"
#include "foundation/KxUnits.h"

#if defined(__x86_64__)
#include <cpuid.h>
#include <x86intrin.h>
#endif

TKxCPUFlags CPUFlags;

namespace {

bool ntFamily = false;

constexpr std::uint32_t kFamilyShift = 8;
constexpr std::uint32_t kFamilyMask = 0xF;
constexpr std::uint32_t kFirstPentiumFamily = 5;
constexpr std::uint32_t kMMXBit = 1u << 23;
constexpr std::uint32_t kSSEBit = 1u << 25;
constexpr std::uint32_t kSSE2Bit = 1u << 26;
constexpr std::uint32_t k3DNowExtBit = 1u << 30;
constexpr std::uint32_t k3DNowBit = 1u << 31;
constexpr std::uint32_t kExtendedMaxLeaf = 0x80000000;
constexpr std::uint32_t kExtendedFeatureLeaf = 0x80000001;

#if defined(__x86_64__)
// The classic test for CPUID: the ID bit of EFLAGS can be toggled only on
// processors that have the instruction.
bool CPUIDInstructionPresent() {
  constexpr unsigned long long kIdFlag = 0x200000;
  const unsigned long long before = __readeflags();
  __writeeflags(before ^ kIdFlag);
  const unsigned long long after = __readeflags();
  // Puts the caller's flags back whether or not the bit could be toggled.
  __writeeflags(before);
  return ((before ^ after) & kIdFlag) != 0;
}

TKxCPUIDResult QueryCPUID(std::uint32_t leaf) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  // Subleaf 0 is passed explicitly, because some leaves select their answer by ECX and would
  // otherwise depend on what that register held.
  __cpuid_count(leaf, 0, a, b, c, d);
  return {a, b, c, d};
}
#else
bool CPUIDInstructionPresent() { return false; }
TKxCPUIDResult QueryCPUID(std::uint32_t) { return {}; }
#endif

// The family is bits 8 to 11 of EAX: 0x633 gives 6 and passes, 0x484 gives 4 and fails. Bits above
// these are masked off, so 0x10FF0 counts as family 15.
bool IsPentiumClass(const TKxCPUIDResult& leaf1) {
  return ((leaf1.EAX >> kFamilyShift) & kFamilyMask) >= kFirstPentiumFamily;
}

// The signature is compared as a whole, stepping included, so each stepping needs its own entry.
// The vendor must be known first: 0x612 is an Athlon in the AMD table and a Pentium Pro in the
// Intel one.
struct SignatureName {
  std::uint32_t signature;
  const char* name;
};

constexpr SignatureName kAMDProcessors[] = {
    {0x484, "AMD 80486"}, {0x494, "AMD 80486"},
    {0x4E4, "AMD 5x86"}, {0x4F4, "AMD 5x86"},
    {0x501, "AMD K5"}, {0x514, "AMD K5"}, {0x524, "AMD K5"},
    {0x561, "AMD K6"}, {0x562, "AMD K6"}, {0x570, "AMD K6"},
    {0x580, "AMD K6-2"}, {0x589, "AMD K6-2"}, {0x58C, "AMD K6-2"},
    {0x591, "AMD K6-III"},
    {0x5D0, "AMD K6-2+ / K6-III+"}, {0x5D4, "AMD K6-2+ / K6-III+"},
    {0x612, "AMD Athlon"}, {0x621, "AMD Athlon"}, {0x622, "AMD Athlon"},
    {0x630, "AMD Duron Spitfire"}, {0x631, "AMD Duron Spitfire"},
    {0x642, "AMD Athlon Thunderbird"}, {0x644, "AMD Athlon Thunderbird"},
    {0x661, "AMD Athlon Palomino"}, {0x662, "AMD Athlon Palomino"},
    {0x670, "AMD Duron Morgan"}, {0x671, "AMD Duron Morgan"},
    {0x680, "AMD Athlon Thoroughbred"}, {0x681, "AMD Athlon Thoroughbred"},
    {0x6A0, "AMD Athlon Barton"},
    {0xF48, "AMD 64"}, {0xFC0, "AMD 64"}, {0xFF0, "AMD 64"}, {0x10FF0, "AMD 64"},
    {0xF51, "AMD Opteron"}, {0xF58, "AMD Opteron"},
};

constexpr SignatureName kIntelProcessors[] = {
    {0x423, "Intel 80486 SX"}, {0x45B, "Intel 80486 SX"},
    {0x435, "Intel 80486 DX"}, {0x436, "Intel 80486 DX"}, {0x470, "Intel 80486 DX"}, {0x480, "Intel 80486 DX"},
    {0x513, "Intel Pentium"}, {0x515, "Intel Pentium"}, {0x517, "Intel Pentium"}, {0x51A, "Intel Pentium"},
    {0x521, "Intel Pentium"}, {0x522, "Intel Pentium"}, {0x524, "Intel Pentium"}, {0x525, "Intel Pentium"},
    {0x526, "Intel Pentium"}, {0x52B, "Intel Pentium"}, {0x52C, "Intel Pentium"}, {0x570, "Intel Pentium"},
    {0x1532, "Intel Pentium"}, {0x2525, "Intel Pentium"}, {0x252C, "Intel Pentium"},
    {0x543, "Intel Pentium MMX"}, {0x544, "Intel Pentium MMX"}, {0x581, "Intel Pentium MMX"},
    {0x582, "Intel Pentium MMX"}, {0x1543, "Intel Pentium MMX"}, {0x2543, "Intel Pentium MMX"},
    {0x611, "Intel Pentium Pro"}, {0x612, "Intel Pentium Pro"}, {0x616, "Intel Pentium Pro"},
    {0x617, "Intel Pentium Pro"}, {0x619, "Intel Pentium Pro"},
    {0x633, "Intel Pentium II"}, {0x634, "Intel Pentium II"}, {0x650, "Intel Pentium II"},
    {0x651, "Intel Pentium II"}, {0x652, "Intel Pentium II"}, {0x653, "Intel Pentium II"},
    {0x660, "Intel Pentium II"}, {0x665, "Intel Pentium II"}, {0x66A, "Intel Pentium II"},
    {0x672, "Intel Pentium III"}, {0x673, "Intel Pentium III"}, {0x681, "Intel Pentium III"},
    {0x683, "Intel Pentium III"}, {0x686, "Intel Pentium III"}, {0x68A, "Intel Pentium III"},
    {0x6A1, "Intel Pentium III"}, {0x6A4, "Intel Pentium III"}, {0x6B1, "Intel Pentium III"},
    {0x6B4, "Intel Pentium III"},
    {0x695, "Intel Pentium M"}, {0x6D6, "Intel Pentium M"},
    {0xF05, "Intel Pentium 4 Wilamette"}, {0xF07, "Intel Pentium 4 Wilamette"},
    {0xF0A, "Intel Pentium 4 Wilamette"}, {0xF12, "Intel Pentium 4 Wilamette"},
    {0xF13, "Intel Pentium 4 Wilamette"},
    {0xF22, "Intel Pentium 4 Northwood"}, {0xF25, "Intel Pentium 4 Northwood"},
    {0xF27, "Intel Pentium 4 Northwood"}, {0xF28, "Intel Pentium 4 Northwood"},
    {0xF29, "Intel Pentium 4 Northwood"},
    {0xF24, "Intel Pentium 4-M"},
    {0xF33, "Intel Pentium 4 Prescott"}, {0xF34, "Intel Pentium 4 Prescott"},
    {0xF41, "Intel Pentium 4 Prescott"},
};

// A signature without an entry still yields a usable name: 0x6FB with the family "Intel" becomes
// "Intel (000006FB)".
template <std::size_t N>
std::string LookUp(const SignatureName (&table)[N], std::uint32_t signature, const char* family) {
  for (const SignatureName& entry : table)
    if (entry.signature == signature) return entry.name;
  // Eight hexadecimal digits and the terminator.
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(signature));
  return std::string(family) + " (" + digits + ")";
}

// Lowest byte first: 0x756E6547 stores "Genu". Writes four characters, so `at` may be 8 at most.
void StoreRegister(TKxCPUVendor& vendor, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) vendor[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

TKxCPUVendor VendorOf(const TKxCPUIDSource& cpu) {
  const TKxCPUIDResult leaf0 = cpu.Query(0);
  // The registers are read in the order EBX, EDX, ECX, not alphabetically: "Genu", "ineI", "ntel".
  TKxCPUVendor vendor{};
  StoreRegister(vendor, 0, leaf0.EBX);
  StoreRegister(vendor, 4, leaf0.EDX);
  StoreRegister(vendor, 8, leaf0.ECX);
  return vendor;
}

}  // namespace

TKxCPUIDSource KxMachineCPUID() { return {CPUIDInstructionPresent(), QueryCPUID}; }

bool KxHasMMX(const TKxCPUIDSource& cpu) {
  // Tested before any query, so a source that is not present may leave Query empty.
  if (!cpu.Present) return false;
  const TKxCPUIDResult leaf1 = cpu.Query(1);
  return IsPentiumClass(leaf1) && (leaf1.EDX & kMMXBit) != 0;
}

TKxCPUFlags KxDetectCPUFlags(const TKxCPUIDSource& cpu) {
  TKxCPUFlags flags;
  if (!cpu.Present) return flags;
  const TKxCPUIDResult leaf1 = cpu.Query(1);
  // Below family 5 the set stays empty, even if feature bits are set in EDX.
  if (!IsPentiumClass(leaf1)) return flags;
  flags.Include(pcfPentium);
  if (leaf1.EDX & kMMXBit) flags.Include(pcfMMX);
  if (leaf1.EDX & kSSEBit) flags.Include(pcfSSE);
  if (leaf1.EDX & kSSE2Bit) flags.Include(pcfSSE2);
  // The highest extended leaf is asked first, since a processor without extended leaves can answer
  // 0x80000001 with unrelated data that would be misread as 3DNow bits.
  if (cpu.Query(kExtendedMaxLeaf).EAX >= kExtendedFeatureLeaf) {
    const std::uint32_t edx = cpu.Query(kExtendedFeatureLeaf).EDX;
    if (edx & k3DNowBit) flags.Include(pcf3DNow);
    if (edx & k3DNowExtBit) flags.Include(pcf3DNowExt);
  }
  return flags;
}

std::string KxCPUNameOf(const TKxCPUVendor& vendor, std::uint32_t signature) {
  // The length is given explicitly because the vendor array has no terminator.
  const std::string_view name(vendor.data(), vendor.size());
  if (name == "AuthenticAMD") return LookUp(kAMDProcessors, signature, "AMD");
  if (name == "GenuineIntel") return LookUp(kIntelProcessors, signature, "Intel");
  // For other vendors the name is just the twelve characters; the signature does not appear in it.
  return std::string(name);
}

std::string KxCPUName(const TKxCPUIDSource& cpu) {
  if (!cpu.Present) return "?";
  return KxCPUNameOf(VendorOf(cpu), cpu.Query(1).EAX);
}

bool NTPresent() { return ntFamily; }

namespace {
// Number of living TKxNoMMXScope objects. A count rather than a flag, so that the end of an inner
// scope does not switch MMX back on for the outer one.
int noMMXScopes = 0;
}

// The flags are saved before pcfMMX is cleared: Bits 0x0F is kept and becomes 0x0D. An inner scope
// saves 0x0D, so only the end of the outermost one brings MMX back.
TKxNoMMXScope::TKxNoMMXScope() : FSavedFlags(CPUFlags) {
  ++noMMXScopes;
  CPUFlags.Bits = static_cast<std::uint8_t>(CPUFlags.Bits & ~(1u << pcfMMX));
}

TKxNoMMXScope::~TKxNoMMXScope() {
  --noMMXScopes;
  // Restores the whole set, so other changes made to CPUFlags during the scope are lost as well.
  CPUFlags = FSavedFlags;
}

bool MMXCPU() {
  if (noMMXScopes > 0) return false;
  const TKxCPUIDSource cpu = KxMachineCPUID();
  // Without CPUID (another architecture) the portable resampling still runs.
  return cpu.Present ? KxHasMMX(cpu) : true;
}

// Without CPUID support in the build, all four registers come back as zero.
TKxCPUIDResult GetCPUID() { return QueryCPUID(1); }

TKxCPUVendor GetCPUVendor() { return VendorOf(KxMachineCPUID()); }

std::string GetCPUName() { return KxCPUName(KxMachineCPUID()); }

void FinishMMX() {}

void KxResample2x32MMX(void* Dest, std::int32_t DestStride, const TRect& DestRect, const void* Source,
                       std::int32_t SourceStride, std::int32_t SourceX, std::int32_t SourceY) {
  // Chosen on the first call and kept, so later calls cost only the indirect jump. The pointer is
  // not null, because KxBestResampleKernel falls back to the scalar version, which is supported
  // everywhere. TKxNoMMXScope has no influence on the choice.
  static const TKxResampleProc resample = KxResample2xKernel(KxBestResampleKernel());
  resample(Dest, DestStride, DestRect, Source, SourceStride, SourceX, SourceY);
}

void KxResample4x32MMX(void* Dest, std::int32_t DestStride, const TRect& DestRect, const void* Source,
                       std::int32_t SourceStride, std::int32_t SourceX, std::int32_t SourceY) {
  static const TKxResampleProc resample = KxResample4xKernel(KxBestResampleKernel());
  resample(Dest, DestStride, DestRect, Source, SourceStride, SourceX, SourceY);
}

void KxUtilsInitialize() {
  const TKxCPUIDSource cpu = KxMachineCPUID();
  // Without CPUID only the MMX answer matters: the smooth label asks it to
  // know whether supersampling can run, and here it always can.
  CPUFlags = cpu.Present ? KxDetectCPUFlags(cpu) : TKxCPUFlags{pcfMMX};
  // This platform offers the NT family's API (the GDI path and region
  // calls the pie relies on), so the library treats it as NT.
  ntFamily = true;
}

// Names no dependencies, so its place among the units follows the order of the records. A unit
// whose own Initialize reads CPUFlags or calls NTPresent has to name "KxUtils" as a dependency to
// be sure of the values. With no Finalize, both keep their values when the units are finalized.
KX_UNIT(KxUtils, KxUtilsInitialize, nullptr);
