#!/usr/bin/env python3
"""Writes cmake/UnityGroups.cmake: which sources of the application and platform libraries
compile together in one unit.

A unit of several sources sees every file-local name (anonymous namespace, static) of the
sources before it, so two sources that define the same name at namespace scope never share a
group, and a group holds neighbouring sources, mostly of one folder. Needs Universal Ctags.

Run it after adding, removing or renaming sources, or when a build says a name is defined
twice in a unity_*.cxx:  python3 scripts/unity-groups.py
A source in no group still builds, on its own.
"""
import json
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "cmake" / "UnityGroups.cmake"
# The largest group: one parse of the common headers serves this many sources, while two
# cores still have units enough to share and an edit recompiles few neighbours.
BATCH = 8
# target -> source folder (relative to the repository)
TARGETS = {
    "base": "Platform/base",
    "db": "Platform/db",
    "net": "Platform/net",
    "ui": "Platform/ui",
    "media": "Platform/media",
    "services": "Platform/services",
    "app": "Classes",
}
# The testing tools' libraries (the explorer, the faults pass) compile each source on its own, but
# for the parts of one source split by concern, which compile together as the one unit they were.
PARTS = {
    "doctor_explorer": [["ExplorerFills.cpp", "ExplorerForms.cpp", "ExplorerSends.cpp"]],
    "doctor_faults": [["FaultsPass.cpp", "FaultsPassStarts.cpp"],
                      ["WriteFaults.cpp", "WriteFaultsSessions.cpp", "WriteFaultsStages.cpp", "WriteFaultsWalk.cpp",
                       "WriteFaultsWeighing.cpp"]],
}
# Sources that compile on their own: in a unit with others, their object would be linked
# into the application whenever a neighbour is, and with it a shared library the application
# never calls (PDF drawing, which only the tests and the fuzzer use, brings poppler and some
# twenty libraries behind it into every start).
ALONE = {"Platform/media/PdfDocument.cpp"}
# Kinds that define a name where the next source of the unit sees it ("name" is a
# using-declaration, which brings a name into the scope as surely as a definition).
DEFINING = {"class", "struct", "union", "enum", "function", "variable", "typedef", "macro",
            "enumerator", "alias", "name"}


def plain_scope(scope):
    """The scope without anonymous namespaces, which all merge into one in a unit."""
    parts = [p for p in re.split(r"::|\.", scope or "") if p and not p.startswith("__anon")]
    return "::".join(parts)


def names_of(paths):
    """Per source, the names it defines at namespace scope."""
    cmd = ["ctags", "--output-format=json", "--fields=+KZs", "--extras=-q",
           "--kinds-C++=+AN", "--language-force=C++", "-o", "-"] + [str(p) for p in paths]
    out = subprocess.run(cmd, cwd=ROOT, check=True, capture_output=True, text=True).stdout
    names = {str(p): set() for p in paths}
    tags = [json.loads(line) for line in out.splitlines() if line.startswith("{")]
    for tag in tags:
        kind = tag.get("kind")
        if kind not in DEFINING:
            continue
        scope_kind = tag.get("scopeKind")
        scope = plain_scope(tag.get("scope"))
        if kind == "enumerator":
            # An enumerator is a name of the enclosing namespace.
            scope = scope.rpartition("::")[0]
        elif scope_kind not in (None, "namespace"):
            continue
        if kind == "alias":
            # Ctags names a namespace alias by what it stands for; the alias is in the line.
            found = re.search(r"namespace\s+(\w+)\s*=", tag.get("pattern", ""))
            if not found:
                continue
            # Two aliases of one name for the same namespace may meet.
            names[tag["path"]].add(scope + "::" + found.group(1) + "=" + tag["name"])
            continue
        names[tag["path"]].add(scope + "::" + tag["name"])
    return names


def clash(ours, theirs):
    """Whether two sets of names cannot share a unit: a name both define, unless both define
    it as an alias of the same namespace."""
    common = ours & theirs
    if any("=" not in name for name in common):
        return True
    return bool(bare(ours - common) & bare(theirs - common))


def bare(names):
    return {name.partition("=")[0] for name in names}


def groups_for(base):
    """First fit, in the order of the paths, so that a group mostly holds one folder."""
    paths = sorted(p.relative_to(ROOT) for p in (ROOT / base).rglob("*.cpp") if str(p.relative_to(ROOT)) not in ALONE)
    names = names_of(paths)
    groups = []
    for path in map(str, paths):
        mine = names[path]
        for group in groups:
            if len(group["files"]) < BATCH and not clash(group["names"], mine):
                group["files"].append(path)
                group["names"] |= mine
                break
        else:
            groups.append({"files": [path], "names": set(mine)})
    return [g["files"] for g in groups if len(g["files"]) > 1]


def main():
    lines = ["# Written by scripts/unity-groups.py; run it again after adding or renaming sources.",
             "# Each list is one compile unit; sources in no list compile on their own.", ""]
    for target in [*TARGETS, *PARTS]:
        groups = PARTS[target] if target in PARTS else groups_for(TARGETS[target])
        for i, files in enumerate(groups):
            rel = files if target in PARTS else [str(pathlib.Path(f).relative_to(TARGETS[target])) for f in files]
            lines.append(f"set(DOCTOR_UNITY_{target}_{i}")
            lines += [f"  {f}" for f in rel]
            lines.append(")")
        lines.append(f"set(DOCTOR_UNITY_{target}_GROUPS {len(groups)})")
        lines.append("")
    OUT.write_text("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
