/*
 * Copies the platform's addresses of the local host into a new string list and passes its
 * ownership out.
 */
#include "library/network_addresses.h"

#include <memory>

#include "platform/host_addresses.h"

namespace pasrun::library {

TStringList* netGetIPS() {
  // Owned here until release(), so an exception while filling frees the list.
  auto list = std::make_unique<TStringList>();
  for (const platform::Ipv4Address& address : platform::localHostIpv4Addresses()) list->Add(address.dotted());
  return list.release();
}

}  // namespace pasrun::library
