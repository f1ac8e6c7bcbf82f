"""Type stubs of the compiled part of quarn_thermal."""

import os
from types import TracebackType
from typing import Any, Dict, Iterator, List, Literal, Optional, Tuple, Type, Union

import numpy
import numpy.typing

UnitName = Literal["C", "F", "K", "c", "f", "k", "celsius", "fahrenheit", "kelvin"]
PathLike = Union[str, os.PathLike]

PALETTES: Tuple[str, ...]
FUSION_MODES: Tuple[str, ...]
DISTRIBUTIONS: Tuple[str, ...]

class ThermalError(RuntimeError):
    """The engine could not do what was asked."""

    code: int
    message: str

class Parameters:
    """The thermal parameters of an open Image; assigning one recomputes the temperatures."""

    distance: float
    emissivity: float
    reflected_temp: float
    humidity: float
    @property
    def atmospheric_transmission(self) -> float: ...
    atmospheric_temp: float
    ext_optics_temp: float
    ext_optics_transmission: float
    def as_dict(self) -> Dict[str, float]: ...

class Image:
    """One opened radiometric image."""

    @property
    def path(self) -> str: ...
    @property
    def width(self) -> int: ...
    @property
    def height(self) -> int: ...
    unit: str
    def temperatures(
        self, unit: Optional[UnitName] = None, *, dtype: numpy.typing.DTypeLike = numpy.float32
    ) -> numpy.typing.NDArray[numpy.floating[Any]]: ...
    def raw(self) -> numpy.typing.NDArray[numpy.uint16]: ...
    def statistics(self, unit: Optional[UnitName] = None) -> Dict[str, Any]: ...
    def info(self) -> Dict[str, Any]: ...
    def measurements(self, unit: Optional[UnitName] = None) -> List[Dict[str, Any]]: ...
    @property
    def camera(self) -> Optional[Dict[str, Any]]: ...
    @property
    def parameters(self) -> Parameters: ...
    @property
    def warnings(self) -> List[str]: ...
    def render(
        self,
        *,
        palette: Optional[str] = None,
        span: Union[None, Literal["auto"], Tuple[float, float]] = None,
        fusion: Optional[str] = None,
        distribution: Optional[str] = None,
        unit: Optional[UnitName] = None,
    ) -> numpy.typing.NDArray[numpy.uint8]: ...
    def save(self, path: PathLike, *, format: Optional[Literal["jpeg", "jpg", "fff"]] = None) -> None: ...
    def save_temperatures(self, path: PathLike, *, unit: Optional[UnitName] = None) -> None: ...
    @property
    def frame_index(self) -> Optional[int]: ...
    def close(self) -> None: ...
    @property
    def closed(self) -> bool: ...
    def __enter__(self) -> "Image": ...
    def __exit__(
        self,
        exc_type: Optional[Type[BaseException]],
        exc: Optional[BaseException],
        traceback: Optional[TracebackType],
    ) -> None: ...

class Sequence:
    """A thermal recording; its frames are Images."""

    @property
    def path(self) -> str: ...
    def __len__(self) -> int: ...
    def __getitem__(self, index: int) -> Image: ...
    def __iter__(self) -> Iterator[Image]: ...
    def close(self) -> None: ...
    @property
    def closed(self) -> bool: ...
    def __enter__(self) -> "Sequence": ...
    def __exit__(
        self,
        exc_type: Optional[Type[BaseException]],
        exc: Optional[BaseException],
        traceback: Optional[TracebackType],
    ) -> None: ...

def open(path: PathLike) -> Image: ...
def open_sequence(path: PathLike) -> Sequence: ...
