"""miralto:addpositioncodes on 1,000,000 points in a GeoPackage, beside QGIS's own field calculator
writing $x into a field over the same layer, in one run: each writes a new GeoPackage. Also the
field calculator with vemo_encode($x, $y), the expression function per feature. Prints a Markdown
table. Usage: qgis_addpositioncodes.py PLUGINS_DIR [POINTS]"""

import os
import random
import sys
import tempfile
import time

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
sys.path.insert(0, sys.argv[1])
sys.path.insert(0, "/usr/share/qgis/python/plugins")
from qgis.core import (QgsApplication, QgsCoordinateReferenceSystem, QgsFeature, QgsField,  # noqa
                       QgsFields, QgsGeometry, QgsPointXY, QgsProject, QgsVectorFileWriter,
                       QgsWkbTypes)
from qgis.PyQt.QtCore import QVariant  # noqa: E402

app = QgsApplication([], False)
app.initQgis()
from processing.core.Processing import Processing  # noqa: E402

Processing.initialize()
import processing  # noqa: E402

from miralto_qgis import expressions  # noqa: E402
from miralto_qgis.provider import MiraltoProvider  # noqa: E402

provider = MiraltoProvider()  # kept: the registry does not own a Python provider
QgsApplication.processingRegistry().addProvider(provider)
expressions.register()

count = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
work = tempfile.mkdtemp()
source = os.path.join(work, "points.gpkg")
fields = QgsFields()
fields.append(QgsField("id", QVariant.Int))
options = QgsVectorFileWriter.SaveVectorOptions()
options.driverName = "GPKG"
writer = QgsVectorFileWriter.create(source, fields, QgsWkbTypes.Point,
                                    QgsCoordinateReferenceSystem("EPSG:4326"),
                                    QgsProject.instance().transformContext(), options)
rng = random.Random(1)
for i in range(count):
    feature = QgsFeature(fields)
    feature.setGeometry(QgsGeometry.fromPointXY(QgsPointXY(rng.uniform(71, 141),
                                                           rng.uniform(6, 76))))
    feature.setAttributes([i])
    writer.addFeature(feature)
del writer

runs = [
    ("QGIS field calculator, `$x` into a new field", "native:fieldcalculator",
     {"FIELD_NAME": "x", "FIELD_TYPE": 0, "FIELD_LENGTH": 0, "FIELD_PRECISION": 0,
      "FORMULA": "$x"}),
    ("`miralto:addpositioncodes`", "miralto:addpositioncodes", {}),
    ("QGIS field calculator, `vemo_encode($x, $y)` into a new field", "native:fieldcalculator",
     {"FIELD_NAME": "vemo", "FIELD_TYPE": 2, "FIELD_LENGTH": 9, "FIELD_PRECISION": 0,
      "FORMULA": "vemo_encode($x, $y)"}),
]
times = []
for i, (name, algorithm, parameters) in enumerate(runs):
    output = os.path.join(work, f"out{i}.gpkg")
    start = time.perf_counter()
    processing.run(algorithm, dict(parameters, INPUT=source, OUTPUT=output))
    times.append(time.perf_counter() - start)
print(f"| {count:,} points, EPSG:4326, GeoPackage in and out | seconds | points per second | "
      "against `$x` |")
print("|---|---|---|---|")
for (name, _, _), seconds in zip(runs, times):
    print(f"| {name} | {seconds:.1f} | {count / seconds:,.0f} | {seconds / times[0]:.2f}x |")
