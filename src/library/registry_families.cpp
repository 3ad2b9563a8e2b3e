/*
 * Lists the registry functions offered to scripts, pairing each Pascal declaration with the host
 * function that carries it out, and hands the list over as one family.
 */
#include "library/registry_families.h"

#include "library/registry_functions.h"

namespace pasrun::library {
namespace {

// Names before a colon share its type, so "Path, value : String" declares two parameters. Reads
// return the value itself; writes, creation and deletions return a Boolean.
const HostFunction kRegistryFunctions[] = {
    {"function regReadString(root : Integer; Path, value : String) : String;", PASRUN_HOST(regReadString)},
    {"function regWriteString(root : Integer; Path, value, val : String) : Boolean;", PASRUN_HOST(regWriteString)},
    {"function regReadInteger(root : Integer; Path, value : String) : Integer;", PASRUN_HOST(regReadInteger)},
    {"function regWriteInteger(root : Integer; Path, value : String; val : Integer) : Boolean;",
     PASRUN_HOST(regWriteInteger)},
    {"function regCreateKey(root : Integer; Key : String) : Boolean;", PASRUN_HOST(regCreateKey)},
    {"function regDeleteKey(root : Integer; Key : String) : Boolean;", PASRUN_HOST(regDeleteKey)},
    {"function regDeleteValue(root : Integer; Key, Value : String) : Boolean;", PASRUN_HOST(regDeleteValue)},
};

}  // namespace

HostFunctionFamily registryFunctions() { return kRegistryFunctions; }

}  // namespace pasrun::library
