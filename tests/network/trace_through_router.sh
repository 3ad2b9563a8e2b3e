#!/usr/bin/env bash
# trace_through_router.sh PASRUN
# Ping and route trace across a router, with both kinds of ICMP socket: in a
# network and mount namespace of the test's own, a client (10.0.0.1) reaches
# a host (10.5.5.5) through a router namespace (10.0.0.2, 10.5.5.1) that
# has no route for 10.9.9.9. So the trace sees an exceeded time to live, an
# echo reply and a destination unreachable error. Needs root, unshare and
# ip; exit status 77 (skipped) without them. Nothing outside is reached.
set -u
pasrun=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
if [ "$(id -u)" != 0 ] || ! command -v unshare >/dev/null || ! command -v ip >/dev/null; then
  echo "skipped: needs root, unshare and ip to build a routed network of its own"; exit 77
fi
if ! unshare -m -n --propagation private true 2>/dev/null; then
  echo "skipped: no network namespace can be made here"; exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/trace.pas" <<'PAS'
procedure Show(const report : String);
begin
  WriteLn(Copy(report, 1, Length(report) - 2));  { without the last CR LF }
end;

begin
  Show(netTraceRoute('10.5.5.5'));
  if netPing('10.5.5.5') >= 0 then WriteLn('ping 10.5.5.5: answered');
  { The router's first routing error to a new peer is held back by the
    kernel's rate limit (net.ipv4.route.error_cost), so the ping (which
    gets -1 either way) comes before the trace. }
  WriteLn('ping 10.9.9.9: ' + IntToStr(netPing('10.9.9.9')));
  Show(netTraceRoute('10.9.9.9'));
end.
PAS
cat > "$work/expected" <<'OUT'
10.0.0.2 T
10.5.5.5 T
ping 10.5.5.5: answered
ping 10.9.9.9: -1
10.0.0.2 Destination network unreachable
OUT
cat > "$work/network.sh" <<'NET'
set -e
mount -t tmpfs none /run
mkdir -p /run/netns
ip link set lo up
ip netns add router
ip netns add far
ip link add vcli type veth peer name vrt
ip link set vrt netns router
ip addr add 10.0.0.1/24 dev vcli
ip link set vcli up
ip route add default via 10.0.0.2
ip netns exec router sh -c 'ip link set lo up; ip addr add 10.0.0.2/24 dev vrt; ip link set vrt up
  sysctl -qw net.ipv4.ip_forward=1; sysctl -qw net.ipv4.icmp_ratelimit=0
  ip link add vr2 type veth peer name vfar; ip link set vfar netns far
  ip addr add 10.5.5.1/24 dev vr2; ip link set vr2 up'
ip netns exec far sh -c 'ip link set lo up; ip addr add 10.5.5.5/24 dev vfar; ip link set vfar up
  ip route add default via 10.5.5.1'
echo "$1" > /proc/sys/net/ipv4/ping_group_range
cd "$2" && PASRUN_CONSOLE=1 LC_ALL=C "$3" trace.pas
NET
fail=0
# "1 0": no group may open datagram ICMP sockets, so the raw one is used.
for mode in datagram raw; do
  range="0 2147483647"; [ $mode = raw ] && range="1 0"
  if ! unshare -m -n --propagation private bash "$work/network.sh" "$range" "$work" "$pasrun" >"$work/out" 2>"$work/err"; then
    echo "--- $mode sockets: the run failed"; cat "$work/err"; fail=1; continue
  fi
  # Round-trip times vary: each becomes T.
  tr -d '\r' < "$work/out" | sed -E 's/^([0-9.]+) [0-9]+$/\1 T/' > "$work/got"
  if ! diff -u "$work/expected" "$work/got"; then echo "--- $mode sockets differ"; fail=1; fi
done
exit $fail
