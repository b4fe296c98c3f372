<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>AdjacentDots</name>
    <message>
        <source>%1 и %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>%1–%2</source>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>Строка %1: точки в соседних столбцах %2 — принтер не напечатает обе.</source>
        <translation>Row %1: dots in adjacent columns %2 — the printer will not print both.</translation>
    </message>
    <message>
        <source>Строка %1: точки в соседних столбцах %2 — принтер напечатает не все.</source>
        <translation>Row %1: dots in adjacent columns %2 — the printer will not print them all.</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Неизвестная ошибка</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Отправить файл шрифта FILE на принтер, не открывая окна.</source>
        <translation>Send the font file FILE to the printer without opening a window.</translation>
    </message>
    <message>
        <source>Принтер для --send (имя или имя/экземпляр); без него — принтер по умолчанию.</source>
        <translation>Printer for --send (name or name/instance); without it, the default printer.</translation>
    </message>
    <message>
        <source>Напечатать после шрифта строку TEXT (в кодировке CP866).</source>
        <translation>Print the line TEXT (in CP866) after the font.</translation>
    </message>
    <message>
        <source>Перечислить принтеры; принтер по умолчанию отмечен.</source>
        <translation>List the printers; the default printer is marked.</translation>
    </message>
    <message>
        <source>Мастер загружаемых шрифтов для 9-игольчатых матричных принтеров ESC/P.</source>
        <translation>Download font wizard for 9-pin ESC/P dot-matrix printers.</translation>
    </message>
    <message>
        <source>Открыть файл шрифта в окне мастера.</source>
        <translation>Open the font file in the wizard&apos;s window.</translation>
    </message>
    <message>
        <source>принтеров нет</source>
        <translation>no printers</translation>
    </message>
    <message>
        <source>--send и --list-printers не сочетаются</source>
        <translation>--send and --list-printers cannot be combined</translation>
    </message>
    <message>
        <source>--printer и --text действуют только вместе с --send</source>
        <translation>--printer and --text work only with --send</translation>
    </message>
    <message>
        <source>лишний аргумент: %1</source>
        <translation>unexpected argument: %1</translation>
    </message>
</context>
<context>
    <name>Cp866</name>
    <message>
        <source>пробел</source>
        <translation>space</translation>
    </message>
    <message>
        <source>неразрывный пробел</source>
        <translation>no-break space</translation>
    </message>
    <message>
        <source>Система не знает кодировки CP866</source>
        <translation>The system does not know the CP866 encoding</translation>
    </message>
    <message>
        <source>Текст не в кодировке UTF-8: байт %1</source>
        <translation>The text is not UTF-8: byte %1</translation>
    </message>
    <message>
        <source>В кодировке CP866 нет символа «%1» (%2)</source>
        <translation>CP866 has no character “%1” (%2)</translation>
    </message>
</context>
<context>
    <name>CupsSpooler</name>
    <message>
        <source>нет связи со службой печати (%1)</source>
        <translation>no connection to the print service (%1)</translation>
    </message>
    <message>
        <source>служба печати (%1) не отвечает</source>
        <translation>the print service (%1) does not answer</translation>
    </message>
    <message>
        <source>служба печати (%1) ответила: HTTP %2 %3</source>
        <translation>the print service (%1) answered: HTTP %2 %3</translation>
    </message>
    <message>
        <source>служба печати (%1) закрыла соединение, не ответив</source>
        <translation>the print service (%1) closed the connection without answering</translation>
    </message>
</context>
<context>
    <name>FontFile</name>
    <message>
        <source>Шрифт не сохранен: все символы с кодами %1–%2 оставлены принтеру, и файлу нечего описать. Нарисуйте хотя бы один символ.</source>
        <translation>The font was not saved: all characters with codes %1–%2 are left to the printer, and the file has nothing to describe. Draw at least one character.</translation>
    </message>
</context>
<context>
    <name>FontReader</name>
    <message>
        <source>Файл &quot;%1&quot; не является файлом шрифта: %2</source>
        <translation>The file &quot;%1&quot; is not a font file: %2</translation>
    </message>
    <message>
        <source>в байте %1</source>
        <translation>at byte %1</translation>
    </message>
    <message>
        <source>файл обрывается после байта %1</source>
        <translation>the file ends after byte %1</translation>
    </message>
    <message>
        <source>файл пуст</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>%1, внутри команды %2</source>
        <translation>%1, inside the command %2</translation>
    </message>
    <message>
        <source>неизвестная команда %1</source>
        <translation>unknown command %1</translation>
    </message>
    <message>
        <source>повторная команда %1 %2</source>
        <translation>repeated command %1 %2</translation>
    </message>
    <message>
        <source>лишние байты после описания последнего символа, начиная с байта %1</source>
        <translation>extra bytes after the last character&apos;s definition, from byte %1</translation>
    </message>
    <message>
        <source>%1, до кодов первого и последнего символов</source>
        <translation>%1, before the codes of the first and last characters</translation>
    </message>
    <message>
        <source>файл начинается не с команды принтера (ESC) и не с кодов первого и последнего символов</source>
        <translation>the file starts neither with a printer command (ESC) nor with the codes of the first and last characters</translation>
    </message>
    <message>
        <source>код первого символа %1 вне диапазона 32..255 %2</source>
        <translation>the first character&apos;s code %1 is outside 32..255 %2</translation>
    </message>
    <message>
        <source>код последнего символа %1 вне диапазона 32..255 %2</source>
        <translation>the last character&apos;s code %1 is outside 32..255 %2</translation>
    </message>
    <message>
        <source>код первого символа %1 больше кода последнего %2</source>
        <translation>the first character&apos;s code %1 is greater than the last character&apos;s code %2</translation>
    </message>
    <message>
        <source>блок символов %1..%2 %3</source>
        <translation>the block of characters %1..%2 %3</translation>
    </message>
    <message>
        <source>предыдущим блоком (%1..%2)</source>
        <translation>the previous block (%1..%2)</translation>
    </message>
    <message>
        <source>%1 стоит перед %2</source>
        <translation>%1 comes before %2</translation>
    </message>
    <message>
        <source>%1 пересекается с %2</source>
        <translation>%1 overlaps %2</translation>
    </message>
    <message>
        <source>%1 идет вплотную за %2</source>
        <translation>%1 directly follows %2</translation>
    </message>
    <message>
        <source>%1, в описании символа с кодом %2</source>
        <translation>%1, in the definition of the character with code %2</translation>
    </message>
    <message>
        <source>Не удается открыть файл &quot;%1&quot;: %2</source>
        <translation>Cannot open the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Не удается прочитать файл &quot;%1&quot;: %2</source>
        <translation>Cannot read the file &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>Glyph</name>
    <message>
        <source>В буфере обмена нет символа: %1. Символ вставляется из текста не больше 8 строк по 11 знаков: «#», «X», «x», «*», «@» или «█» — точка; «.», пробел, «_» или «-» — пусто.</source>
        <translation>The clipboard holds no character: %1. A character is pasted from text of at most 8 lines of 11 marks: “#”, “X”, “x”, “*”, “@” or “█” is a dot; “.”, a space, “_” or “-” is empty.</translation>
    </message>
    <message>
        <source>текст слишком длинный</source>
        <translation>the text is too long</translation>
    </message>
    <message>
        <source>текст пуст</source>
        <translation>the text is empty</translation>
    </message>
    <message>
        <source>в рисунке больше 8 строк</source>
        <translation>the drawing has more than 8 lines</translation>
    </message>
    <message>
        <source>в строке %1 рисунка больше 11 знаков</source>
        <translation>line %1 of the drawing has more than 11 marks</translation>
    </message>
    <message>
        <source>в строке %1 рисунка непонятный знак «%2»</source>
        <translation>line %1 of the drawing has an unknown mark “%2”</translation>
    </message>
</context>
<context>
    <name>LazySpooler</name>
    <message>
        <source>путь &quot;%1&quot; не абсолютный</source>
        <translation>the path &quot;%1&quot; is not absolute</translation>
    </message>
    <message>
        <source>модуль %1 другой сборки: %2</source>
        <translation>the module %1 is from another build: %2</translation>
    </message>
    <message>
        <source>модуль %1 другой сборки (версия %2, нужна %3)</source>
        <translation>the module %1 is from another build (version %2, %3 needed)</translation>
    </message>
    <message>
        <source>модуль %1 не создал службу печати</source>
        <translation>the module %1 did not create a print service</translation>
    </message>
    <message>
        <source>Не удалось загрузить модуль печати: %1</source>
        <translation>Could not load the print module: %1</translation>
    </message>
</context>
<context>
    <name>RawPrinting</name>
    <message>
        <source>Ошибка печати документа &quot;%1&quot;</source>
        <translation>Error printing the document &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Принтер &quot;%1&quot; недоступен</source>
        <translation>The printer &quot;%1&quot; is not available</translation>
    </message>
</context>
<context>
    <name>SaveFile</name>
    <message>
        <source>файл не принимает данные дольше %1 с</source>
        <translation>the file has not accepted data for more than %1 s</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл шрифта &quot;%1&quot;: %2</source>
        <translation>Could not save the font file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source> (файл может быть записан не полностью)</source>
        <translation> (the file may be only partly written)</translation>
    </message>
</context>
<context>
    <name>SendFont</name>
    <message>
        <source>Пробная строка</source>
        <translation>Test line</translation>
    </message>
    <message>
        <source>Загружаемый шрифт</source>
        <translation>Download font</translation>
    </message>
    <message>
        <source>Нет принтера для пробной печати. Установите принтер и выберите его принтером по умолчанию.</source>
        <translation>No printer for the test print. Install a printer and make it the default printer.</translation>
    </message>
    <message>
        <source>Нет принтера для отправки шрифта. Установите принтер и выберите его принтером по умолчанию.</source>
        <translation>No printer to send the font to. Install a printer and make it the default printer.</translation>
    </message>
    <message>
        <source>Отправлено на принтер «%1» (задание %2).</source>
        <translation>Sent to the printer “%1” (job %2).</translation>
    </message>
    <message>
        <source>В тексте для пробы управляющий символ %1: принтер примет его за команду</source>
        <translation>The sample text has the control character %1: the printer would take it for a command</translation>
    </message>
    <message>
        <source>%1 (по умолчанию)</source>
        <translation>%1 (default)</translation>
    </message>
</context>
<context>
    <name>TDotGrid</name>
    <message>
        <source>Сетка точек символа</source>
        <translation>Character dot grid</translation>
    </message>
    <message>
        <source>11 столбцов и 8 строк точек; строка 1 нижняя. Щелчок мышью или Пробел ставит или убирает точку.</source>
        <translation>11 columns and 8 rows of dots; row 1 is the bottom one. A mouse click or Space sets or clears a dot.</translation>
    </message>
    <message>
        <source>Стрелки: выбрать точку; Пробел: поставить или убрать её
Ctrl+стрелки: сдвинуть рисунок на одну точку
Ctrl+Z: отменить; Ctrl+Shift+Z или Ctrl+Y: повторить
Delete: очистить символ
Ctrl+C, Ctrl+V: копировать и вставить символ
Клавиша меню или Shift+F10: список команд</source>
        <translation>Arrows: choose a dot; Space: set or clear it
Ctrl+arrows: shift the drawing by one dot
Ctrl+Z: undo; Ctrl+Shift+Z or Ctrl+Y: redo
Delete: clear the character
Ctrl+C, Ctrl+V: copy and paste the character
Menu key or Shift+F10: list of commands</translation>
    </message>
    <message>
        <source>Столбец %1, строка %2</source>
        <translation>Column %1, row %2</translation>
    </message>
    <message>
        <source>Столбец %1</source>
        <translation>Column %1</translation>
    </message>
    <message>
        <source>Строка %1</source>
        <translation>Row %1</translation>
    </message>
</context>
<context>
    <name>TPrinterCombo</name>
    <message>
        <source>Нет принтеров</source>
        <translation>No printers</translation>
    </message>
</context>
<context>
    <name>TfrmSend</name>
    <message>
        <source>Отправить шрифт на принтер</source>
        <translation>Send the font to the printer</translation>
    </message>
    <message>
        <source>Файл шрифта %1 будет отправлен на принтер без пробной строки.</source>
        <translation>The font file %1 will be sent to the printer without a test line.</translation>
    </message>
    <message>
        <source>Принтер:</source>
        <translation>Printer:</translation>
    </message>
    <message>
        <source>Отправить</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
