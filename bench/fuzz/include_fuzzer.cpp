// Input: the bytes of a compressed include file (".rsq", a zlib stream). It
// must decompress or fail with EScriptFileError; the text it gives is then
// preprocessed as a main file that includes itself once more.
#include <cstddef>
#include <cstdint>
#include <string>

#include "compiler/preprocessor.h"
#include "fuzz_support.h"
#include "host/include_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pasrun;
  fuzz::useMemoryBudget();
  const std::string compressed(reinterpret_cast<const char*>(data), size);
  std::string text;
  try {
    text = decompressIncludeText(compressed);
  } catch (const EScriptFileError&) {
    return 0;
  }
  TPSPreProcessor pp;
  pp.MainFileName = "main.pas";
  pp.MainFile = text;
  int served = 0;
  pp.OnNeedFile = [&](TPSPreProcessor&, const std::string&, std::string&, std::string& out) {
    if (served++) return false;
    out = text;
    return true;
  };
  std::string combined;
  try {
    pp.PreProcess(pp.MainFileName, combined);
  } catch (const EPSPreProcessor&) {
  } catch (const std::bad_alloc&) {
  }
  return 0;
}
