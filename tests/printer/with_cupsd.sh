#!/usr/bin/env bash
# Runs a command beside a private CUPS scheduler: its own configuration, spool and Unix socket in a
# temporary directory, and the client pointed at it through CUPS_SERVER. Its queues write to files:
#   golf, the server's default, and other: a driver that takes raw jobs only and copies them;
#   raw: a queue without a driver ("Local Raw Printer"), which passes every job as it is;
#   pdf: the generic PDF printer of cups-filters, whose filters lay out text and PDF (only where
#        cups-filters is installed).
# The command sees BRAVELLO_SPOOL_OUT, the directory of the queues' files (golf.prn, other.prn,
# raw.prn, pdf.prn), and BRAVELLO_SPOOL_JOBS, the spool, where each job's document is kept as it
# was sent (d00001-001, ...). Exits 77 (skipped) with the reason when the scheduler cannot be
# started.
set -uo pipefail

skip() { echo "SKIPPED: $*"; exit 77; }

cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
[ -x "$cupsd" ] || skip "no cupsd on this machine"
command -v lpadmin >/dev/null || skip "no lpadmin on this machine"
serverbin=/usr/lib/cups
[ -d "$serverbin/daemon" ] || skip "no $serverbin/daemon"

base=$(mktemp -d /tmp/bravello-cupsd-XXXXXX) || skip "no temporary directory"
pid=""
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
  fi
  rm -rf "$base"
}
trap cleanup EXIT

# The scheduler's helpers run as another user when it runs as root: they must reach the files.
chmod 755 "$base"
mkdir -p "$base"/{spool/temp,log,cache,state,bin/filter,client,out}
chmod 1777 "$base/spool/temp" "$base/out"
for d in daemon notifier cgi-bin monitor; do
  [ -e "$serverbin/$d" ] && ln -s "$serverbin/$d" "$base/bin/$d"
done

# The system's backends beside one that keeps each job in the file its URI names (keep:/path):
# the scheduler itself writes a file: device only through a filter, so a job that no filter
# touches (a raw queue's, any raw job's) would never reach a file: queue's file.
mkdir -p "$base/bin/backend"
for b in "$serverbin"/backend/*; do
  [ -e "$b" ] && ln -s "$b" "$base/bin/backend/$(basename "$b")"
done
cat >"$base/bin/backend/keep" <<'BACKEND'
#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct keep "Unknown" "Keeps jobs in a file"'; exit 0; fi
if [ -n "$6" ]; then exec cat "$6" >"${DEVICE_URI#keep:}"; else exec cat >"${DEVICE_URI#keep:}"; fi
BACKEND
chmod 755 "$base/bin/backend/keep"

# The system's filters (cups-filters' texttopdf, pdftopdf, ...) beside the copying one.
for f in "$serverbin"/filter/*; do
  [ -e "$f" ] && ln -s "$f" "$base/bin/filter/$(basename "$f")"
done
cat >"$base/bin/filter/copy" <<'FILTER'
#!/bin/sh
# Copies the job's document unchanged to the device.
if [ -n "$6" ]; then exec cat "$6"; else exec cat; fi
FILTER
chmod 755 "$base/bin/filter/copy"

cat >"$base/copy.ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "COPY.PPD"
*Manufacturer: "Bravello"
*Product: "(Copy)"
*ModelName: "Copy"
*ShortNickName: "Copy"
*NickName: "Copy"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/vnd.cups-raw 0 copy"
*OpenUI *PageSize: PickOne
*DefaultPageSize: Letter
*PageSize Letter: ""
*CloseUI: *PageSize
*DefaultImageableArea: Letter
*ImageableArea Letter: "0 0 612 792"
*DefaultPaperDimension: Letter
*PaperDimension Letter: "612 792"
PPD

cat >"$base/cupsd.conf" <<CONF
Listen $base/cups.sock
Browsing Off
LogLevel info
PreserveJobFiles Yes
<Location />
Order allow,deny
Allow all
</Location>
<Policy default>
<Limit All>
Order deny,allow
</Limit>
</Policy>
CONF

{
  echo "FileDevice Yes"
  echo "Printcap $base/printcap"
  echo "ServerRoot $base"
  echo "StateDir $base/state"
  echo "CacheDir $base/cache"
  echo "RequestRoot $base/spool"
  echo "TempDir $base/spool/temp"
  echo "ServerBin $base/bin"
  echo "DataDir /usr/share/cups"
  echo "AccessLog $base/log/access_log"
  echo "ErrorLog $base/log/error_log"
  echo "PageLog $base/log/page_log"
  if [ "$(id -u)" -ne 0 ]; then
    echo "User $(id -un)"
    echo "Group $(id -gn)"
  fi
} >"$base/cups-files.conf"

"$cupsd" -f -c "$base/cupsd.conf" -s "$base/cups-files.conf" >"$base/log/stdout" 2>&1 &
pid=$!

export CUPS_SERVER="$base/cups.sock"
# The client's own files (lpoptions) stay in the temporary directory too.
export CUPS_SERVERROOT="$base/client" HOME="$base/client"
unset LPDEST PRINTER
for _ in $(seq 100); do
  [ -S "$CUPS_SERVER" ] && lpstat -r >/dev/null 2>&1 && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if ! lpstat -r >/dev/null 2>&1; then
  reason=$(tail -n 3 "$base/log/error_log" "$base/log/stdout" 2>/dev/null | tr '\n' ' ')
  pid_alive=$(kill -0 "$pid" 2>/dev/null && echo running || echo exited)
  skip "cupsd did not start ($pid_alive): $reason"
fi

for q in golf other; do
  lpadmin -p "$q" -E -v "file://$base/out/$q.prn" -P "$base/copy.ppd" 2>/dev/null ||
    skip "lpadmin could not add the queue $q"
done
lpadmin -p raw -E -v "keep:$base/out/raw.prn" 2>/dev/null || skip "lpadmin could not add raw"
pdf_ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
if [ -f "$pdf_ppd" ] && [ -x "$serverbin/filter/texttopdf" ]; then
  lpadmin -p pdf -E -v "keep:$base/out/pdf.prn" -P "$pdf_ppd" 2>/dev/null ||
    skip "lpadmin could not add the queue pdf"
fi
lpadmin -d golf || skip "lpadmin could not make golf the default"

export BRAVELLO_SPOOL_OUT="$base/out" BRAVELLO_SPOOL_JOBS="$base/spool"
"$@"
status=$?
exit $status
