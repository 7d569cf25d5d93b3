"""The plugin's own texts in Chinese: every text it translates has a finished translation in its
Qt Linguist file, and QGIS running in Chinese shows it from the compiled file."""

import ast
import pathlib
import xml.etree.ElementTree as ET

from qgis.core import QgsSettings

import miralto_qgis
from miralto_qgis import texts
from miralto_qgis.algorithms import AddPositionCodes

SOURCE = pathlib.Path(__file__).parents[2] / "qgis" / "miralto_qgis"


def translated_texts():
    found = set()
    for module in SOURCE.glob("*.py"):
        for node in ast.walk(ast.parse(module.read_text(encoding="utf-8"))):
            if (isinstance(node, ast.Call) and getattr(node.func, "id", None) == "tr"
                    and node.args and isinstance(node.args[0], ast.Constant)):
                found.add(node.args[0].value)
    return found


def test_every_text_of_the_plugin_has_a_chinese_translation():
    tree = ET.parse(SOURCE / "i18n" / "miralto_qgis_zh_CN.ts")
    translations = {}
    for context in tree.getroot().iter("context"):
        assert context.findtext("name") == texts.CONTEXT
        for message in context.iter("message"):
            translation = message.find("translation")
            if translation.get("type") is None and translation.text:
                translations[message.findtext("source")] = translation.text
    wanted = translated_texts()
    assert len(wanted) > 20
    assert sorted(wanted - translations.keys()) == []
    # Placeholders survive the translation.
    for source in wanted:
        for placeholder in ("{0", "{1", "{2"):
            assert (placeholder in source) == (placeholder in translations[source]), source


def test_qgis_in_chinese_shows_the_compiled_translation():
    # The compiled file is the build's, beside the staged plugin.
    assert (pathlib.Path(miralto_qgis.__file__).parent / "i18n" /
            "miralto_qgis_zh_CN.qm").exists()
    settings = QgsSettings()
    settings.setValue("locale/overrideFlag", True)
    settings.setValue("locale/userLocale", "zh_CN")
    try:
        texts.install_translator()
        assert AddPositionCodes().displayName() == "添加 Vemo 码"
        assert texts.tr("Copy") == "复制"
    finally:
        texts.remove_translator()
        settings.remove("locale/overrideFlag")
        settings.remove("locale/userLocale")
    assert AddPositionCodes().displayName() == "Add position codes"
