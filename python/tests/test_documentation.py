"""The module explains itself: help() reads well and the stubs match."""
import ast
import pathlib
import pydoc

import quarn_thermal
from quarn_thermal import _core


def test_help_names_every_public_piece():
    text = pydoc.render_doc(quarn_thermal, renderer=pydoc.plaintext)
    for name in quarn_thermal.__all__:
        assert name in text
    for name in ("temperatures", "statistics", "measurements", "render", "save", "emissivity", "Dask"):
        assert name in text


def test_every_public_method_has_a_docstring():
    for cls in (quarn_thermal.Image, quarn_thermal.Parameters, quarn_thermal.Sequence):
        for name, member in vars(cls).items():
            if not name.startswith("_"):
                assert (member.__doc__ or "").strip(), f"{cls.__name__}.{name}"


def test_stubs_declare_what_the_module_has():
    stub = ast.parse((pathlib.Path(_core.__file__).parent / "_core.pyi").read_text())
    declared = {}
    for node in stub.body:
        if isinstance(node, ast.ClassDef):
            declared[node.name] = {
                getattr(n, "name", None) or getattr(getattr(n, "target", None), "id", None) for n in node.body
            }
        elif isinstance(node, (ast.FunctionDef, ast.AnnAssign)):
            declared[getattr(node, "name", None) or node.target.id] = set()
    public = {name for name in dir(_core) if not name.startswith("_")}
    assert public == set(declared)
    for cls in ("Image", "Parameters", "Sequence"):
        members = {n for n in vars(getattr(_core, cls)) if not n.startswith("_")}
        assert members <= declared[cls], cls
