#!/usr/bin/env bash
# Loads a YAML text with one of the YAML tools people use and dumps it back as that tool writes
# it, each with its defaults: yaml_roundtrip.sh TOOL IN OUT. TOOL is one of the names that
# `yaml_roundtrip.sh --list` prints. Exit status 3 when the tool itself reads what it wrote as
# other data than it loaded (a fault of the tool, named on standard error). The tools come from
# Debian (scripts/deps).
set -euo pipefail
python=/usr/bin/python3 # Debian's, which holds python3-yaml and python3-ruamel.yaml
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
tools=(pyyaml-safe pyyaml-default ruamel-roundtrip ruamel-safe js-yaml yaml-js yaml-js-document yq yq-roundtrip)
if [[ ${1-} == --list ]]; then
    printf '%s\n' "${tools[@]}"
    exit 0
fi
(($# == 3)) || { echo "usage: $0 TOOL IN OUT | --list" >&2; exit 2; }
tool=$1 in=$2 out=$3

# Python: load IN, dump to OUT, load OUT again and compare.
python_tool() { # LOAD DUMP
    "$python" - "$in" "$out" "$1" "$2" <<'PY'
import io, sys, yaml
from ruamel.yaml import YAML
source, target, load, dump = sys.argv[1:]
ruamel = {'ruamel-rt': YAML(typ='rt'), 'ruamel-safe': YAML(typ='safe')}
def loaded(text):
    if load in ruamel:
        return ruamel[load].load(text)
    return yaml.safe_load(text)
def dumped(data):
    if dump in ruamel:
        stream = io.StringIO()
        ruamel[dump].dump(data, stream)
        return stream.getvalue()
    return yaml.safe_dump(data) if dump == 'safe' else yaml.dump(data)
data = loaded(open(source, encoding='utf-8').read())
text = dumped(data)
open(target, 'w', encoding='utf-8').write(text)
def plain(x):  # round-trip types compare as plain ones
    if isinstance(x, dict): return {str(k): plain(v) for k, v in x.items()}
    if isinstance(x, list): return [plain(v) for v in x]
    return x if isinstance(x, (bool, int, float, type(None))) else str(x)
if plain(loaded(text)) != plain(data):
    print(f'{load} reads what it wrote as other data', file=sys.stderr)
    sys.exit(3)
PY
}
node_tool() { # SCRIPT that sets `text` from `source`
    node - "$in" "$out" <<JS
const fs = require("fs"), util = require("util"), jsyaml = require("js-yaml"), yaml = require("yaml");
const source = fs.readFileSync(process.argv[2], "utf8");
$1
fs.writeFileSync(process.argv[3], text);
if (!util.isDeepStrictEqual(load(text), load(source))) {
    console.error("$tool reads what it wrote as other data");
    process.exit(3);
}
JS
}
yq_tool() { # OPTION
    yq "$1" . "$in" >"$out"
    if [[ $(yq . "$out") != "$(yq . "$in")" ]]; then
        echo "yq reads what it wrote as other data" >&2
        exit 3
    fi
}
case $tool in
pyyaml-safe) python_tool pyyaml safe ;;
pyyaml-default) python_tool pyyaml default ;;
ruamel-roundtrip) python_tool ruamel-rt ruamel-rt ;;
ruamel-safe) python_tool ruamel-safe ruamel-safe ;;
js-yaml) node_tool 'const load = jsyaml.load, text = jsyaml.dump(load(source));' ;;
yaml-js) node_tool 'const load = yaml.parse, text = yaml.stringify(load(source));' ;;
yaml-js-document) node_tool 'const load = yaml.parse, text = yaml.parseDocument(source).toString();' ;;
yq) yq_tool -y ;;
yq-roundtrip) yq_tool -Y ;;
*)
    echo "unknown tool: $tool" >&2
    exit 2 ;;
esac
