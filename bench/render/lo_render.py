#!/usr/bin/python3
"""One headless office process renders a list of EMF pages to PNG.

Run by render_bench.py with Debian's own Python (the office's UNO module is
installed for it): lo_render.py OUTDIR LIST, where each line of LIST is
"EMF WIDTH HEIGHT". Prints "startup MS" once, then "EMF MS" or "EMF FAILED"
per page, where MS covers loading, exporting and closing the page.
"""
import os
import signal
import subprocess
import sys
import tempfile
import threading
import time

import uno
from com.sun.star.beans import PropertyValue

PAGE_LIMIT_S = 300


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


class Office:
    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="lo_render_")
        self.pipe = "lo_render_%d" % os.getpid()
        self.start()

    def start(self):
        self.process = subprocess.Popen(
            ["soffice", "--headless", "--invisible", "--norestore", "--nologo",
             "-env:UserInstallation=file://" + self.profile,
             "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        for _ in range(600):
            try:
                self.ctx = resolver.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe)
                break
            except Exception:
                time.sleep(0.1)
        smgr = self.ctx.ServiceManager
        self.desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", self.ctx)

    def render(self, emf, png, width, height):
        doc = self.desktop.loadComponentFromURL(
            uno.systemPathToFileUrl(emf), "_blank", 0,
            (prop("Hidden", True), prop("ReadOnly", True)))
        try:
            export = self.ctx.ServiceManager.createInstanceWithContext(
                "com.sun.star.drawing.GraphicExportFilter", self.ctx)
            export.setSourceDocument(doc.getDrawPages().getByIndex(0))
            data = uno.Any("[]com.sun.star.beans.PropertyValue", (
                prop("PixelWidth", width), prop("PixelHeight", height)))
            uno.invoke(export, "filter", ((
                prop("URL", uno.systemPathToFileUrl(png)),
                prop("MediaType", "image/png"),
                prop("FilterData", data)),))
        finally:
            doc.close(True)

    def kill(self):
        # The launcher starts the office as a child: end the whole group.
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()

    def stop(self):
        try:
            self.desktop.terminate()
        except Exception:
            pass
        self.kill()


def main():
    outdir, listing = sys.argv[1], sys.argv[2]
    begin = time.monotonic()
    office = Office()
    print("startup %.1f" % ((time.monotonic() - begin) * 1000), flush=True)
    with open(listing) as f:
        pages = [line.split() for line in f if line.strip()]
    for emf, width, height in pages:
        png = os.path.join(outdir, os.path.basename(emf) + ".png")
        watchdog = threading.Timer(PAGE_LIMIT_S, office.kill)
        watchdog.start()
        start = time.monotonic()
        try:
            office.render(emf, png, int(width), int(height))
            print("%s %.1f" % (emf, (time.monotonic() - start) * 1000), flush=True)
        except Exception:
            print("%s FAILED" % emf, flush=True)
            if office.process.poll() is not None:
                office.kill()
                office.start()
        finally:
            watchdog.cancel()
    office.stop()


if __name__ == "__main__":
    main()
