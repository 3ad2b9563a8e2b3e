#pragma once
// The parts of libzip the archive functions use. The library is opened at
// run time on first use (the program does not link it, and with it
// libcrypto, so a script that packs nothing starts without them); this
// header gives its types and constants, and every call goes through the
// function pointers of ZipApi.
#include <zip.h>

namespace pasrun::library {

struct ZipApi {
  decltype(&zip_close) close;
  decltype(&zip_discard) discard;
  decltype(&zip_error_fini) errorFini;
  decltype(&zip_error_init) errorInit;
  decltype(&zip_error_init_with_code) errorInitWithCode;
  decltype(&zip_error_strerror) errorStrerror;
  decltype(&zip_fclose) fclose;
  decltype(&zip_file_add) fileAdd;
  decltype(&zip_file_strerror) fileStrerror;
  decltype(&zip_fopen_index) fopenIndex;
  decltype(&zip_fread) fread;
  decltype(&zip_get_name) getName;
  decltype(&zip_get_num_entries) getNumEntries;
  decltype(&zip_open) open;
  decltype(&zip_open_from_source) openFromSource;
  decltype(&zip_set_file_compression) setFileCompression;
  decltype(&zip_source_buffer_create) sourceBufferCreate;
  decltype(&zip_source_close) sourceClose;
  decltype(&zip_source_error) sourceError;
  decltype(&zip_source_file) sourceFile;
  decltype(&zip_source_free) sourceFree;
  decltype(&zip_source_keep) sourceKeep;
  decltype(&zip_source_open) sourceOpen;
  decltype(&zip_source_read) sourceRead;
  decltype(&zip_source_stat) sourceStat;
  decltype(&zip_stat_index) statIndex;
  decltype(&zip_stat_init) statInit;
  decltype(&zip_strerror) strerror;
};

// Opens libzip on the first call; HostError with the reason when it cannot
// be opened or lacks a function.
const ZipApi& zipLibrary();

}  // namespace pasrun::library
