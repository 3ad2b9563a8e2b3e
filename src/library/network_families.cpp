/*
 * Publishes the network functions to scripts as a single table, which networkFunctions hands out.
 */
#include "library/network_families.h"

#include "library/network_addresses.h"
#include "library/network_ftp.h"
#include "library/network_http.h"
#include "library/network_ping.h"
#include "library/network_sntp.h"

namespace pasrun::library {
namespace {

// Each row couples a Pascal declaration with the C++ function that carries it out, so a changed
// parameter list has to be changed on both sides. A "var lst : TStringList" stands for a
// TStringList*& parameter, and a group such as "IP, Port, Dir, Filename, LocalFilename, User, Pass
// : String" for seven separate strings. The order of the rows is the registration order.
const HostFunction kNetworkFunctions[] = {
    {"procedure netHttpGet2(filename, url: string);", PASRUN_HOST(netHttpGet2)},
    {"function netFtpPut2(var lst : TStringList): Boolean;", PASRUN_HOST(netFtpPut2)},
    {"function netFTPPut(const IP, Port, Dir, Filename, LocalFilename, User, Pass : String) : Boolean;",
     PASRUN_HOST(netFTPPut)},
    {"function netFTPGet(const IP, Port, Dir, Filename, LocalFilename, User, Pass : String) : Boolean;",
     PASRUN_HOST(netFTPGet)},
    {"function netFtpGet2(var lst : TStringList): Boolean;", PASRUN_HOST(netFtpGet2)},
    {"function netPing(const Host: string): Integer;", PASRUN_HOST(netPing)},
    {"function netTraceRoute(const Host: string): string;", PASRUN_HOST(netTraceRoute)},
    {"function netGetIPS : Tstrings;", PASRUN_HOST(netGetIPS)},
    {"function netSyncTime(const host : String) : Boolean;", PASRUN_HOST(netSyncTime)},
    {"procedure netHttpPost(const URL, Local : String);", PASRUN_HOST(netHttpPost)},
    {"procedure netHttpGet(const URL, Local : String);", PASRUN_HOST(netHttpGet)},
};

}  // namespace

HostFunctionFamily networkFunctions() { return kNetworkFunctions; }

}  // namespace pasrun::library
