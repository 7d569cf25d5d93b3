#!/usr/bin/python3
"""The numpy functions of the Python module against miralto-cli on the same positions as text,
and encoding against a Python loop over the scalar function, all in this run.

Usage: python_encode.py MIRALTO_CLI [POSITIONS]   (the module must be importable)

Three conversions of POSITIONS (default 1,000,000) random positions: encode (two float64 arrays,
against `miralto-cli encode`), to_dms (one float64 array of shape (2, POSITIONS), against
`miralto-cli dms`) and decode (an array of code texts, against `miralto-cli decode`); every one
gives the same texts as miralto-cli. Each round times the module and miralto-cli one after the
other, and the figures are the medians over ROUNDS rounds (default 7) of each time and of each
ratio, so that a machine slowed by other work slows both alike; CPU times are beside them. The loop
runs once over a tenth of the positions and is scaled up. The goal: the module takes at most half
miralto-cli's time.
"""

import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np

import miralto


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def timed(run, cpu_clock):
    cpu, wall = cpu_clock(), time.perf_counter()
    run()
    return time.perf_counter() - wall, cpu_clock() - cpu


def main():
    cli = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    rounds = int(os.environ.get("ROUNDS", "7"))
    rng = np.random.default_rng(20261210)
    lon = rng.uniform(70, 142, count)
    lat = rng.uniform(5, 77, count)
    lonlat = np.stack([lon, lat])
    codes = miralto.encode(lon, lat)

    def module_dms():
        d, m, s = miralto.to_dms(lonlat)
        return [" ".join(t) for t in zip(d[0], m[0], s[0], d[1], m[1], s[1])]

    def module_decode():
        return [" ".join(t) for t in zip(*(a.tolist() for a in miralto.decode(codes)))]

    cases = [  # name, module call, its texts as miralto-cli writes them, cli command, cli input
        ("encode", lambda: miralto.encode(lon, lat), lambda: codes.tolist(), "encode",
         "".join(f"{a!r} {b!r}\n" for a, b in zip(lon.tolist(), lat.tolist()))),
        ("to_dms", lambda: miralto.to_dms(lonlat), module_dms, "dms", None),
        ("decode", lambda: miralto.decode(codes), module_decode, "decode",
         "".join(c + "\n" for c in codes.tolist())),
    ]
    rows = []
    with tempfile.TemporaryDirectory() as work:
        for name, call, texts, command, text in cases:
            source = os.path.join(work, command + ".txt")
            if text is None:  # the same positions as encode reads
                source = os.path.join(work, "encode.txt")
            else:
                with open(source, "w") as f:  # repr: the text that reads back as the double
                    f.write(text)

            def run_cli(output=subprocess.DEVNULL):
                with open(source) as f:
                    subprocess.run([cli, "--correction", "0,0", command], stdin=f, stdout=output,
                                   check=True)

            result = subprocess.run([cli, "--correction", "0,0", command, "-i", source],
                                    capture_output=True, text=True, check=True)
            if result.stdout.splitlines() != texts():
                sys.exit(f"{name}: the module and miralto-cli disagree")
            module, shell = [], []
            for _ in range(rounds):
                module.append(timed(call, time.process_time))
                shell.append(timed(run_cli, children_cpu))
            rows.append((name, command, module, shell))

    tenth = count // 10
    lon_list, lat_list = lon[:tenth].tolist(), lat[:tenth].tolist()
    cpu, wall = time.process_time(), time.perf_counter()
    looped = [miralto.encode(a, b) for a, b in zip(lon_list, lat_list)]
    loop_wall = (time.perf_counter() - wall) * count / tenth
    loop_cpu = (time.process_time() - cpu) * count / tenth
    if looped != codes[:tenth].tolist():
        sys.exit("the scalar function and the array function disagree")

    median = statistics.median
    print(f"{count:,} positions, medians of {rounds} rounds (wall s, CPU s)")
    print(f"{'conversion':<10} {'module':>15} {'miralto-cli':>15} {'module / cli':>13}"
          f" {'on CPU':>7}")
    for name, command, module, shell in rows:
        ratio = median(m[0] / s[0] for m, s in zip(module, shell))
        cpu_ratio = median(m[1] / s[1] for m, s in zip(module, shell))
        print(f"{name:<10} {median(m[0] for m in module):7.3f} {median(m[1] for m in module):7.3f}"
              f" {median(s[0] for s in shell):7.3f} {median(s[1] for s in shell):7.3f}"
              f" {ratio:12.2f}x {cpu_ratio:6.2f}x")
    encode_wall = median(m[0] for m in rows[0][2])
    print(f"a Python loop of miralto.encode(a, b): {loop_wall:.2f} s wall, {loop_cpu:.2f} s CPU,"
          f" {loop_wall / encode_wall:.0f}x the array function")
    print("goal: module / cli at most 0.5")


if __name__ == "__main__":
    main()
