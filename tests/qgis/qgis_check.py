"""Run by QGIS once it has started (--code): writes "loaded" to MIRALTO_QGIS_RESULT when the
plugin is loaded with its provider, algorithms and expression functions, else what is missing;
then quits QGIS."""

import os

import qgis.utils
from qgis.core import QgsApplication, QgsExpression
from qgis.PyQt.QtCore import QTimer

missing = []
if "miralto_qgis" not in qgis.utils.active_plugins:
    missing.append("the plugin is not active (active: %s)" % ", ".join(qgis.utils.active_plugins))
for algorithm in ("addpositioncodes", "pointsfromcodes", "codegrid"):
    if QgsApplication.processingRegistry().algorithmById("miralto:" + algorithm) is None:
        missing.append("no algorithm miralto:" + algorithm)
for function in ("vemo_encode", "vemo_encode_geometry"):
    if QgsExpression.functionIndex(function) < 0:
        missing.append("no expression function " + function)
if QgsExpression("vemo_encode(113.288959, 23.236255)").evaluate() is None:
    missing.append("vemo_encode gives nothing")
with open(os.environ["MIRALTO_QGIS_RESULT"], "w", encoding="utf-8") as result:
    result.write("; ".join(missing) or "loaded")
QTimer.singleShot(0, qgis.utils.iface.actionExit().trigger)
