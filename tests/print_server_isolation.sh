#!/usr/bin/env bash
# The tests never print on the machine's printers. A second, throwaway print server stands for
# the machine's, with a default printer that keeps whatever reaches it, and every way a machine
# names it is set: CUPS_SERVER, LPDEST, PRINTER and ~/.cups/lpoptions. The tests that print at
# once (direct mode, the user's reports sent to paper) and those that print through a queue
# then run under it, must pass, and that printer must get no job.
#   print_server_isolation.sh SOURCE_DIR BUILD_DIR
# Run by ctest alone (RUN_SERIAL) with the tests' own servers already up: the inner run
# starts and stops no fixture of its own (-FA).
set -euo pipefail
source_dir=$1
build_dir=$2
server="$source_dir/scripts/print-server"

machine=$(mktemp -d /tmp/razir-maquina-XXXXXX)
trap 'bash "$server" remove "$machine"' EXIT
bash "$server" start "$machine" >/dev/null
printed=$(bash "$server" queue "$machine" Oficina)

export CUPS_SERVER="$machine/cups.sock" CUPS_SERVERROOT="$machine/cliente" HOME="$machine/casa"
lpadmin -d Oficina
mkdir -p "$HOME/.cups"
echo "Default Oficina" >"$HOME/.cups/lpoptions"
export LPDEST=Oficina PRINTER=Oficina

# The stand-in is a real machine's print server: its default printer takes a job and keeps it.
if [[ "$(lpstat -d)" != *Oficina* ]]; then
  echo "la impresora Oficina no quedó como predeterminada: $(lpstat -d)" >&2
  exit 1
fi
echo "prueba" | lp -t "Prueba del servidor de la máquina" >/dev/null
for _ in $(seq 1 100); do
  [[ -n "$(ls "$printed"/*.pdf 2>/dev/null)" ]] && break
  sleep 0.1
done
before=$(ls "$printed"/*.pdf 2>/dev/null | wc -l)
if [[ "$before" -ne 1 ]]; then
  echo "la impresora de la máquina no guardó el trabajo de prueba ($before trabajos)" >&2
  exit 1
fi

pattern='DirectMode|ReportesUsr\.|PrintServer\.|CorteDemo\.'
ctest --test-dir "$build_dir" -R "$pattern" -FA '.*' -j2 --output-on-failure

sleep 1
after=$(ls "$printed"/*.pdf 2>/dev/null | wc -l)
jobs=$(lpstat -W all -o Oficina | wc -l)
if [[ "$after" -ne "$before" || "$jobs" -ne 1 ]]; then
  echo "las pruebas enviaron trabajos a la impresora de la máquina:" >&2
  lpstat -W all -o Oficina >&2
  exit 1
fi
echo "la impresora predeterminada de la máquina no recibió ningún trabajo de las pruebas"
