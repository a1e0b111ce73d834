#!/usr/bin/env python3
"""How tangled the game folders are, from their #include lines.

Prints three measures, each beside its goal with --goals, and fails when one
is over its limit with --limits (a limit holds a figure that has not reached
its goal yet from growing):
  - two-way pairs: pairs of game folders that include each other;
  - folder cycles: the simple cycles of the folder graph (A -> B when a file
    in A includes one in B), counted up to a limit;
  - the battle manager's reach: how many source files (.cpp, anywhere in the
    project) include the battle manager's header, directly or through other
    headers, so a change to it recompiles them.

Usage: include_report.py ROOT HEADER [--goals PAIRS CYCLES REACH]
                          [--limits PAIRS CYCLES REACH]
The game folders are read from DM_GAME_DIRS in ROOT/CMakeLists.txt.
"""
import argparse
import os
import re
import sys

INCLUDE_RE = re.compile(r'^\s*#\s*include\s*(["<])([^">]+)[">]')
SKIP_DIRS = {"build", ".git"}
# Enough to show that the folders are knotted; counting every cycle of a
# dense graph takes far longer than it tells.
CYCLE_LIMIT = 100000


def game_dirs(root):
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^set\(DM_GAME_DIRS (.*)\)$", line.strip())
            if m:
                return m.group(1).split()
    sys.exit("include-report: no set(DM_GAME_DIRS ...) line in CMakeLists.txt")


def source_files(root):
    for top, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS)
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield os.path.relpath(os.path.join(top, name), root)


def resolve(root, file, included, quoted):
    """The project file an include names, or None for a system header."""
    if quoted:
        beside = os.path.normpath(os.path.join(os.path.dirname(file), included))
        if os.path.isfile(os.path.join(root, beside)):
            return beside
    from_root = os.path.normpath(included)
    if os.path.isfile(os.path.join(root, from_root)):
        return from_root
    return None


def include_graph(root):
    graph = {}
    for file in source_files(root):
        targets = []
        with open(os.path.join(root, file), encoding="utf-8", errors="replace") as f:
            for line in f:
                m = INCLUDE_RE.match(line)
                if not m:
                    continue
                target = resolve(root, file, m.group(2), m.group(1) == '"')
                if target:
                    targets.append(target)
        graph[file] = targets
    return graph


def folder_of(path):
    return path.split(os.sep, 1)[0]


def folder_graph(graph, folders):
    edges = {f: set() for f in folders}
    for file, targets in graph.items():
        src = folder_of(file)
        if src not in edges:
            continue
        for t in targets:
            dst = folder_of(t)
            if dst != src and dst in edges:
                edges[src].add(dst)
    return edges


def two_way_pairs(edges):
    names = sorted(edges)
    return [(a, b) for i, a in enumerate(names) for b in names[i + 1:]
            if b in edges[a] and a in edges[b]]


def count_cycles(edges, limit):
    """Simple cycles, each counted once from its least folder; stops at limit."""
    order = sorted(edges)
    rank = {n: i for i, n in enumerate(order)}
    count = 0
    for start in order:
        # Depth-first over folders ranked above start, back to start.
        stack = [(start, iter(sorted(edges[start])))]
        on_path = {start}
        while stack:
            node, it = stack[-1]
            nxt = next(it, None)
            if nxt is None:
                stack.pop()
                on_path.discard(node)
                continue
            if nxt == start:
                count += 1
                if count >= limit:
                    return count
            elif rank[nxt] > rank[start] and nxt not in on_path:
                on_path.add(nxt)
                stack.append((nxt, iter(sorted(edges[nxt]))))
    return count


def tangle(edges):
    """The largest set of folders that all reach each other."""
    def reach(a):
        seen, todo = {a}, [a]
        while todo:
            for b in edges[todo.pop()]:
                if b not in seen:
                    seen.add(b)
                    todo.append(b)
        return seen
    reaches = {a: reach(a) for a in edges}
    best = []
    for a in edges:
        group = sorted(b for b in reaches[a] if a in reaches[b])
        if len(group) > len(best):
            best = group
    return best


def sources_reaching(graph, header):
    included_by = {}
    for file, targets in graph.items():
        for t in targets:
            included_by.setdefault(t, set()).add(file)
    seen, todo = {header}, [header]
    while todo:
        for f in included_by.get(todo.pop(), ()):
            if f not in seen:
                seen.add(f)
                todo.append(f)
    return sorted(f for f in seen if f.endswith(".cpp"))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("root")
    parser.add_argument("header")
    parser.add_argument("--goals", nargs=3, type=int, metavar="N")
    parser.add_argument("--limits", nargs=3, type=int, metavar="N")
    args = parser.parse_args(argv[1:])
    root, header = args.root, args.header
    graph = include_graph(root)
    edges = folder_graph(graph, game_dirs(root))
    pairs = two_way_pairs(edges)
    cycles = count_cycles(edges, CYCLE_LIMIT)
    knot = tangle(edges)
    reach = sources_reaching(graph, header)
    shown_cycles = f"{cycles}+" if cycles >= CYCLE_LIMIT else str(cycles)
    print(f"include report over {len(edges)} game folders:")
    print(f"  two-way folder pairs: {len(pairs)}"
          + (" (" + ", ".join(f"{a}<->{b}" for a, b in pairs) + ")" if pairs else ""))
    print(f"  folder cycles: {shown_cycles}")
    print(f"  largest tangle: {len(knot)} folders"
          + (" (" + " ".join(knot) + ")" if len(knot) > 1 else ""))
    if header in graph:
        print(f"  source files recompiled when {header} changes: {len(reach)}")
    else:
        print(f"  no {header} in this tree: nothing recompiled by it")
    figures = [("two-way folder pairs", len(pairs)), ("folder cycles", cycles),
               ("files recompiled by the battle manager's header", len(reach))]
    for i, (name, value) in enumerate(figures):
        if args.goals:
            goal = args.goals[i]
            verdict = "ok" if value <= goal else "not yet"
            print(f"  goal: {name} <= {goal}: {value} {verdict}")
    status = 0
    for i, (name, value) in enumerate(figures):
        if args.limits and value > args.limits[i]:
            print(f"  OVER: {name} {value}, over its limit of {args.limits[i]}",
                  file=sys.stderr)
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
