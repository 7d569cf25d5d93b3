"""QGIS on the offscreen platform with the plugin's processing provider, the programs under test
and the user's corrections, shared by the plugin's tests."""

import os
import pathlib
import subprocess
import sys

import pytest

# The user's configuration folder holds the correction file the plugin reads by default; set
# before anything reads it.
CONFIG = pathlib.Path(os.environ.get("MIRALTO_TEST_CONFIG", "/nonexistent"))
CORRECTIONS = (-193, 106)

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
sys.path.insert(0, os.environ["MIRALTO_QGIS_PLUGINS"])
sys.path.insert(0, "/usr/share/qgis/python/plugins")

from qgis.core import QgsApplication  # noqa: E402

_app = QgsApplication([], True)
_app.initQgis()

from processing.core.Processing import Processing  # noqa: E402

Processing.initialize()

from miralto_qgis.provider import MiraltoProvider  # noqa: E402

_provider = MiraltoProvider()
QgsApplication.processingRegistry().addProvider(_provider)


@pytest.fixture(scope="session", autouse=True)
def user_corrections(tmp_path_factory):
    """The user's correction file, as the window would have saved it."""
    config = tmp_path_factory.mktemp("config")
    os.environ["XDG_CONFIG_HOME"] = str(config)
    (config / "miralto").mkdir()
    (config / "miralto" / "修正.txt").write_bytes(
        f"{CORRECTIONS[0]}\r\n{CORRECTIONS[1]}\r\n".encode())
    from miralto_qgis import conversion
    conversion.user_corrections(fresh=True)
    return CORRECTIONS


def cli(command, lines, corrections=CORRECTIONS, *options):
    """miralto-cli's output lines for the input lines, with the corrections given."""
    done = subprocess.run(
        [os.environ["MIRALTO_CLI"], "--correction", "{},{}".format(*corrections), command,
         *options],
        input="".join(line + "\n" for line in lines), capture_output=True, text=True, check=False)
    assert done.returncode in (0, 1), done.stderr
    return done.stdout.splitlines()


def cli_error(line):
    """The message of an error line of miralto-cli, or None for a result."""
    if not line.startswith("ERROR: line "):
        return None
    return line.split(": ", 2)[2]
