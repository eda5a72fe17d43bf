#!/usr/bin/env python3
"""Checks key_wait_functions (cmake/web_page.cmake) against the page's linked wasm module:

  check_key_wait_list.py WASM_DIS MODULE_WASM SYMBOL_MAP LIST WAIT_IMPORT

A function that calls one on the way to a key wait is on the stack when the wait suspends, so it
must be in the list too. A call counts when it is direct, or made through emscripten's invoke_*
(a call that may throw goes out to JavaScript and back through the table) to a known function.
A call through a pointer or a virtual function cannot be followed: the function making it is
listed by hand. Prints one line for each fault and fails: a listed name the module does not have
(renamed, or inlined into its caller), a caller left out of the list, and a listed function that
calls nothing on the way to a key wait."""

import re
import subprocess
import sys

LISTED_IN = "key_wait_functions in cmake/web_page.cmake"


def fail(message):
    sys.exit(f"{LISTED_IN}: {message}")


def disassembled_module(wasm_dis, module_wasm):
    """The text of the page's module."""
    return subprocess.run([wasm_dis, module_wasm], check=True, capture_output=True,
                          text=True).stdout


def function_names(symbol_map):
    """emcc's map of the module's function indices to the names binaryen gave them, where each
    byte outside a plain identifier is written \\XX."""
    names = {}
    with open(symbol_map, encoding="utf-8") as lines:
        for line in lines:
            index, name = line.rstrip("\n").split(":", 1)
            names[int(index)] = re.sub(r"\\([0-9a-f]{2})", lambda byte: chr(int(byte[1], 16)),
                                       name)
    return names


class Module:
    """Who calls whom in the module, by the functions' names."""

    def __init__(self, text, names):
        # The module has no names left: wasm-dis calls the imports $fimport$N and the functions
        # defined in it $N, counted from the first after the imports.
        imports = len(re.findall(r'^ \(import "[^"]*" "[^"]*" \(func ', text, re.M))

        def name_of(label):
            if label.startswith("fimport$"):
                return names[int(label[len("fimport$"):])]
            return names[imports + int(label)]

        table = re.search(r"^ \(elem \(i32\.const (\d+)\)((?: \$[^\s()]+)*)\)$", text, re.M)
        if not table:
            fail("the module's table is not one segment at a fixed place")
        first_slot = int(table[1])
        slots = [name_of(label[1:]) for label in table[2].split()]

        self.calls = {}
        self.calls_unknown = set()
        for body in re.finditer(r"^ \(func \$([^\s()]+)(.*?)(?=^ \(func |\Z)", text, re.M | re.S):
            caller = name_of(body[1])
            callees = set()
            if "call_indirect" in body[2]:
                self.calls_unknown.add(caller)
            for call in re.finditer(r"\(call \$([^\s()]+)(\s*\(i32\.const (\d+)\))?", body[2]):
                callee = name_of(call[1])
                callees.add(callee)
                if callee.startswith("invoke_"):
                    if call[3] is None:
                        self.calls_unknown.add(caller)
                    else:
                        callees.add(slots[int(call[3]) - first_slot])
            self.calls[caller] = callees

    def callers(self):
        by_callee = {}
        for caller, callees in self.calls.items():
            for callee in callees:
                by_callee.setdefault(callee, set()).add(caller)
        return by_callee


class KeyWaitList:
    """The listed names, as binaryen matches them: exactly, or with * matching any run."""

    def __init__(self, path):
        with open(path, encoding="utf-8") as lines:
            self.entries = [line.rstrip("\n") for line in lines if line.strip()]
        self.patterns = {entry: re.compile(".*".join(map(re.escape, entry.split("*"))))
                         for entry in self.entries if "*" in entry}

    def matches(self, entry, name):
        pattern = self.patterns.get(entry)
        return pattern.fullmatch(name) is not None if pattern else entry == name

    def holds(self, name):
        return any(self.matches(entry, name) for entry in self.entries)


def faults(module, listed, wait_import):
    stale = [f'names "{entry}", which the module does not have' for entry in listed.entries
             if not any(listed.matches(entry, name) for name in module.calls)]

    # Every caller of a function on the way is on the way, listed or not.
    on_the_way = {wait_import} | {name for name in module.calls if listed.holds(name)}
    callers = module.callers()
    missing = []
    pending = sorted(on_the_way)
    while pending:
        callee = pending.pop()
        for caller in sorted(callers.get(callee, ())):
            if caller not in on_the_way:
                on_the_way.add(caller)
                pending.append(caller)
                missing.append(f'lacks "{caller}", which calls "{callee}" on the way to a key wait')

    needless = [f'names "{name}", which calls nothing on the way to a key wait'
                for name in sorted(module.calls) if listed.holds(name)
                and name not in module.calls_unknown and not module.calls[name] & on_the_way]
    return stale + missing + needless


def main():
    wasm_dis, module_wasm, symbol_map, list_path, wait_import = sys.argv[1:]
    module = Module(disassembled_module(wasm_dis, module_wasm), function_names(symbol_map))
    if wait_import not in module.callers():
        fail(f"the module never calls {wait_import}")
    found = faults(module, KeyWaitList(list_path), wait_import)
    for fault in found:
        print(f"{LISTED_IN}: {fault}", file=sys.stderr)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
