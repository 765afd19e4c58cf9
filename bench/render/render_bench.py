#!/usr/bin/env python3
"""Rendering benchmark and fidelity report for the EMF rasterizer.

Renders every page of ../shared/corpus/emf at 150 and 300 dpi with
orvella-convert and, in the same run, with the peers: one headless office
process for the whole batch, libemf2svg's converter followed by
rsvg-convert, and Inkscape. Prints totals, medians per page and our ratios
to the fastest peer; the peak anonymous memory of 1200-dpi A4 pages drawn
into the mapped file; the time of drawing straight into the mapped rows
against 32-bit bands; and, per corpus folder, the mean absolute difference
of our 150-dpi pages to the office's references (both reduced to 100
pixels) with the pages we draw blank where the references are not.

Run by hand, as root or with sudo for the package install:
    python3 bench/render/render_bench.py [--build DIR] [--no-peers | --office-only]
--office-only runs the fastest peer alone, for a quicker second sample.
"""
import argparse
import glob
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
CORPUS = os.path.join(REPO, "..", "shared", "corpus")
PEER_PACKAGES = {"soffice": "libreoffice-draw", "inkscape": "inkscape",
                 "rsvg-convert": "librsvg2-bin", "emf2svg-conv": "emf2svg"}
UNO_PACKAGE = "python3-uno"
SYSTEM_PYTHON = "/usr/bin/python3"
PAGE_LIMIT_S = 120
DPIS = (150, 300)
# A4 pages of the corpus with images, text, rotation and many record kinds.
A4_PAGES = ("LibreOffice_image1_2.emf", "LibreOffice_test_libuemf_ref30.emf",
            "LibreOffice_rotimage2.emf", "test-040.emf")


def install_peers():
    missing = [pkg for tool, pkg in PEER_PACKAGES.items() if not shutil.which(tool)]
    if subprocess.run([SYSTEM_PYTHON, "-c", "import uno"],
                      stderr=subprocess.DEVNULL).returncode != 0:
        missing.append(UNO_PACKAGE)
    if not missing:
        return
    apt = ["apt-get"] if os.geteuid() == 0 else ["sudo", "apt-get"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(apt + ["update"], check=True, env=env)
    subprocess.run(apt + ["install", "-y", "--no-install-recommends"] + missing,
                   check=True, env=env)


def build(build_dir):
    if not os.path.exists(os.path.join(build_dir, "build.ninja")):
        subprocess.run(["cmake", "-S", REPO, "-B", build_dir, "-G", "Ninja"], check=True)
    subprocess.run(["cmake", "--build", build_dir, "--target", "orvella-convert",
                    "bench_render"], check=True)
    return (os.path.join(build_dir, "bin", "orvella-convert"),
            os.path.join(build_dir, "tests-bin", "bench_render"))


def frame_of(path):
    """The header's frame in hundredths of a millimetre, or None."""
    with open(path, "rb") as f:
        head = f.read(44)
    if len(head) < 44 or struct.unpack_from("<I", head, 0)[0] != 1 or \
            struct.unpack_from("<I", head, 40)[0] != 0x464D4520:
        return None
    return struct.unpack_from("<4i", head, 24)


def pixel_size(path, dpi):
    frame = frame_of(path)
    if not frame:
        return None
    w = int((frame[2] - frame[0]) * dpi / 2540 + 0.5)
    h = int((frame[3] - frame[1]) * dpi / 2540 + 0.5)
    return (w, h) if w > 0 and h > 0 else None


def timed(cmd, timeout=PAGE_LIMIT_S, **kw):
    start = time.monotonic()
    try:
        ok = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            timeout=timeout, **kw).returncode == 0
    except subprocess.TimeoutExpired:
        ok = False
    return ok, (time.monotonic() - start) * 1000


def out_name(outdir, emf, ext):
    return os.path.join(outdir, os.path.splitext(os.path.basename(emf))[0] + ext)


def parse_times(text):
    """'FILE ... MS ms' or 'FILE MS' lines into {file: ms}; FAILED lines are left out."""
    times = {}
    for line in text.splitlines():
        words = line.split()
        if len(words) >= 2 and "FAILED" not in words and words[0].startswith("/"):
            value = words[-2] if words[-1] == "ms" else words[-1]
            try:
                times[words[0]] = float(value)
            except ValueError:
                pass
    return times


class Run:
    def __init__(self, convert, helper, files, work):
        self.convert, self.helper, self.files, self.work = convert, helper, files, work
        self.env = dict(os.environ, QT_QPA_PLATFORM="offscreen")

    def folder(self, name):
        path = os.path.join(self.work, name)
        os.makedirs(path, exist_ok=True)
        return path

    def ours(self, dpi):
        outdir = self.folder("ours-%d" % dpi)
        _, batch = timed([self.convert, "--dpi", str(dpi), *self.files, "-o", outdir],
                         timeout=None, env=self.env)
        per_process = {}
        single = self.folder("ours-single")
        for emf in self.files:
            ok, ms = timed([self.convert, "--dpi", str(dpi), emf, "-o", single], env=self.env)
            if ok:
                per_process[emf] = ms
            # Kept, the pages of over a gigabyte would still be reaching the
            # disk while the later runs are timed.
            bmp = out_name(single, emf, ".bmp")
            if os.path.exists(bmp):
                os.remove(bmp)
        in_process = parse_times(subprocess.run(
            [self.helper, "time", str(dpi), *self.files], capture_output=True, text=True,
            env=self.env).stdout)
        listing = os.path.join(self.work, "png-%d.txt" % dpi)
        with open(listing, "w") as f:
            for emf in self.files:
                bmp = out_name(outdir, emf, ".bmp")
                if os.path.exists(bmp):
                    f.write("%s %s\n" % (bmp, bmp[:-4] + ".png"))
        png_text = subprocess.run([self.helper, "png", listing], capture_output=True,
                                  text=True, env=self.env).stdout
        png = {bmp: ms for bmp, ms in parse_times(png_text).items()}
        for bmp in glob.glob(os.path.join(outdir, "*.png")):
            os.remove(bmp)
        return batch, per_process, in_process, png

    def office(self, dpi):
        outdir = self.folder("office-%d" % dpi)
        listing = os.path.join(self.work, "office-%d.txt" % dpi)
        with open(listing, "w") as f:
            for emf in self.files:
                size = pixel_size(emf, dpi)
                if size:
                    f.write("%s %d %d\n" % (emf, size[0], size[1]))
        start = time.monotonic()
        text = subprocess.run([SYSTEM_PYTHON, os.path.join(HERE, "lo_render.py"), outdir,
                               listing], capture_output=True, text=True).stdout
        batch = (time.monotonic() - start) * 1000
        # The office reports some pages done without writing them.
        return batch, {emf: ms for emf, ms in parse_times(text).items()
                       if os.path.exists(os.path.join(outdir, os.path.basename(emf) + ".png"))}

    def emf2svg(self, dpi):
        outdir = self.folder("emf2svg-%d" % dpi)
        times = {}
        for emf in self.files:
            size = pixel_size(emf, dpi)
            svg = out_name(outdir, emf, ".svg")
            ok1, ms1 = timed(["emf2svg-conv", "-i", emf, "-o", svg])
            if not ok1 or not size:
                continue
            ok2, ms2 = timed(["rsvg-convert", "-w", str(size[0]), "-h", str(size[1]), "-o",
                              svg[:-4] + ".png", svg])
            if ok2:
                times[emf] = ms1 + ms2
        return times

    def inkscape(self, dpi):
        outdir = self.folder("inkscape-%d" % dpi)
        times = {}
        for emf in self.files:
            png = out_name(outdir, emf, ".png")
            ok, ms = timed(["inkscape", "--export-type=png", "--export-dpi=%d" % dpi,
                            "--export-filename=" + png, emf])
            if ok and os.path.exists(png):
                times[emf] = ms
        return times


def stem(path):
    return os.path.splitext(os.path.basename(path))[0]


def compare(ours, peer, extra=None):
    """Sums and medians over the pages both rendered; extra (by stem) is added to ours."""
    common = sorted(set(ours) & set(peer))
    if not common:
        return None
    a = [ours[f] + (extra or {}).get(stem(f), 0) for f in common]
    b = [peer[f] for f in common]
    return len(common), sum(a), sum(b), statistics.median(a), statistics.median(b)


def report_speed(dpi, ours, peers):
    batch, per_process, in_process, png = ours
    png_by_stem = {stem(bmp): ms for bmp, ms in png.items()}
    print("\n== %d dpi ==" % dpi)
    print("orvella-convert, one process for all %d pages: %.0f ms" % (len(in_process), batch))
    print("  in one process: %d pages, %.0f ms in total, median %.1f ms" % (
        len(in_process), sum(in_process.values()), statistics.median(in_process.values())))
    print("  one process per page: median %.1f ms" % statistics.median(per_process.values()))
    print("  PNG encoding of our BMP files, apart: %.0f ms in total, median %.1f ms" % (
        sum(png.values()), statistics.median(png.values()) if png else 0))
    rows = []
    for name, (peer_batch, times, ours_times) in peers.items():
        c = compare(ours_times, times)
        if not c:
            print("%s: no page rendered" % name)
            continue
        n, our_sum, peer_sum, our_med, peer_med = c
        _, png_sum, _, png_med, _ = compare(ours_times, times, png_by_stem)
        rows.append((peer_sum, name, our_sum / peer_sum, our_med / peer_med,
                     png_sum / peer_sum, png_med / peer_med))
        print("%s: %d pages written%s; on the %d pages both wrote: %.0f ms in total, median "
              "%.1f ms; ours %.0f ms, median %.1f ms (with PNG encoding %.0f ms, median %.1f ms)"
              % (name, len(times),
                 ", %.0f ms for the whole batch" % peer_batch if peer_batch else "", n,
                 peer_sum, peer_med, our_sum, our_med, png_sum, png_med))
    if rows:
        _, fastest, total, median, png_total, png_median = min(rows)
        print("fastest peer: %s; ours over its: total %.3f (goal 0.1), median %.3f (goal 0.333);"
              " with PNG encoding: total %.3f, median %.3f" % (
                  fastest, total, median, png_total, png_median))


def report_memory(helper, env):
    a4 = []
    for emf in sorted(glob.glob(os.path.join(CORPUS, "emf", "*", "*.emf"))):
        if "corrupted" in emf or os.path.basename(emf) not in A4_PAGES:
            continue
        frame = frame_of(emf)
        sides = frame and sorted((frame[2] - frame[0], frame[3] - frame[1]))
        if sides and abs(sides[0] - 21000) < 400 and abs(sides[1] - 29700) < 400:
            a4.append(emf)
    print("\n== memory: 1200-dpi A4 pages, method 0 ==")
    for emf in a4:
        for bits in (24, 8, 1):
            print(subprocess.run([helper, "memory", "1200", str(bits), emf],
                                 capture_output=True, text=True, env=env).stdout.strip())
    return a4


def report_drawing(helper, files, a4, env):
    print("\n== method 0 at 24 bits: into the mapped rows against 32-bit bands ==")
    for dpi, pages in ((150, files), (300, files), (1200, a4)):
        out = subprocess.run([helper, "drawing", str(dpi), *pages], capture_output=True,
                             text=True, env=env).stdout.strip().splitlines()
        print(out[-1] if out else "drawing at %d dpi: nothing measured" % dpi)


def report_fidelity(helper, files, work, env):
    listing = os.path.join(work, "compare.txt")
    ours_dir = os.path.join(work, "ours-150")
    folder_of = {}
    with open(listing, "w") as f:
        for emf in files:
            folder = os.path.basename(os.path.dirname(emf))
            ref = os.path.join(CORPUS, "ref", "libreoffice", folder,
                               os.path.basename(emf) + ".png")
            bmp = out_name(ours_dir, emf, ".bmp")
            folder_of[bmp] = folder
            if os.path.exists(ref):
                f.write("%s %s\n" % (bmp if os.path.exists(bmp) else "/refused/" + folder, ref))
    text = subprocess.run([helper, "compare", listing], capture_output=True, text=True,
                          env=env).stdout
    print("\n== fidelity at 150 dpi against the office's references (100 px, 0-255) ==")
    by_folder = {}
    for line in text.splitlines():
        words = line.split()
        folder = folder_of.get(words[0], "pages we refused")
        entry = by_folder.setdefault(folder, {"mad": [], "blank": [], "unreadable": 0})
        if words[1] == "unreadable":
            entry["unreadable"] += 1
            continue
        entry["mad"].append(float(words[1]))
        if "ours-blank" in words and "reference-blank" not in words:
            entry["blank"].append(os.path.basename(words[0]))
    for folder, entry in sorted(by_folder.items()):
        mad = entry["mad"]
        print("%s: %d pages, mean difference %.2f, median %.2f, %d not written" % (
            folder, len(mad), statistics.mean(mad) if mad else 0,
            statistics.median(mad) if mad else 0, entry["unreadable"]))
        if entry["blank"]:
            print("  blank where the reference is not: " + " ".join(entry["blank"]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(REPO, "build"))
    parser.add_argument("--no-peers", action="store_true", help="our figures only")
    parser.add_argument("--office-only", action="store_true",
                        help="the office as the only peer")
    args = parser.parse_args()
    if not args.no_peers:
        install_peers()
    convert, helper = build(os.path.abspath(args.build))
    files = sorted(glob.glob(os.path.join(os.path.abspath(CORPUS), "emf", "*", "*.emf")))
    work = tempfile.mkdtemp(prefix="render_bench_")
    run = Run(convert, helper, files, work)
    try:
        for dpi in DPIS:
            ours = run.ours(dpi)
            peers = {}
            if not args.no_peers:
                office_batch, office = run.office(dpi)
                peers["office (one process)"] = (office_batch, office, ours[2])
                if not args.office_only:
                    peers["libemf2svg + rsvg-convert"] = (None, run.emf2svg(dpi), ours[1])
                    peers["inkscape"] = (None, run.inkscape(dpi), ours[1])
            report_speed(dpi, ours, peers)
        a4 = report_memory(helper, run.env)
        report_drawing(helper, files, a4, run.env)
        report_fidelity(helper, files, work, run.env)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
