"""Run by QGIS before it loads the plugins (PYQGIS_STARTUP): every message of its log goes to the
file MIRALTO_QGIS_LOG, one a line, its level first."""

import os

from qgis.core import Qgis, QgsApplication

LEVELS = {Qgis.Info: "Info", Qgis.Warning: "Warning", Qgis.Critical: "Critical",
          Qgis.Success: "Success"}


def record(message, tag, level):
    with open(os.environ["MIRALTO_QGIS_LOG"], "a", encoding="utf-8") as log:
        log.write(f"{LEVELS.get(level, level)} [{tag}] {' '.join(message.split())}\n")


QgsApplication.messageLog().messageReceived.connect(record)


def stop_at_python_error(message, tag, level):
    # QGIS shows a Python error in a dialog that waits for a click: no one will click.
    if tag == "Python error":
        with open(os.environ["MIRALTO_QGIS_RESULT"], "w", encoding="utf-8") as result:
            result.write("a Python error (in the log below)")
        os._exit(1)


QgsApplication.messageLog().messageReceived.connect(stop_at_python_error)
