<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Workbench</name>
    <message>
        <source>%1 % (実寸)</source>
        <translation>%1 % (true size)</translation>
    </message>
    <message>
        <source>%1 に書き込めません: %2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>%1 を書いています...</source>
        <translation>Writing %1...</translation>
    </message>
    <message>
        <source>%1 を起動できません: %2</source>
        <translation>Cannot start %1: %2</translation>
    </message>
    <message>
        <source>%1[*] – Zirkora ワークベンチ</source>
        <translation>%1[*] – Zirkora Workbench</translation>
    </message>
    <message>
        <source>(なし)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>DXF 図面 (*.dxf);;SVG 図面 (*.svg);;CSV 表 (*.csv);;STEP 立体 (*.step *.stp);;STL 立体 (*.stl);;BMP 画像 (*.bmp);;すべてのファイル (*)</source>
        <translation>DXF drawing (*.dxf);;SVG drawing (*.svg);;CSV table (*.csv);;STEP solid (*.step *.stp);;STL solid (*.stl);;BMP picture (*.bmp);;All files (*)</translation>
    </message>
    <message>
        <source>R (大きい腕の長さ)</source>
        <translation>R (long arm)</translation>
    </message>
    <message>
        <source>Zirkora ワークベンチ</source>
        <translation>Zirkora Workbench</translation>
    </message>
    <message>
        <source>Zirkora ワークベンチ %1
部品の設計、図形の値、エクスポート。</source>
        <translation>Zirkora Workbench %1
Design the parts, read their figures, export them.</translation>
    </message>
    <message>
        <source>e (小さい腕の長さ)</source>
        <translation>e (short arm)</translation>
    </message>
    <message>
        <source>n (分割数)</source>
        <translation>n (steps per segment)</translation>
    </message>
    <message>
        <source>t0 (回転角, 度)</source>
        <translation>t0 (angle, degrees)</translation>
    </message>
    <message>
        <source>z (速度比)</source>
        <translation>z (speed ratio)</translation>
    </message>
    <message>
        <source>やり直し(&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>エクスポート</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>エクスポート(&amp;E)...</source>
        <translation>&amp;Export...</translation>
    </message>
    <message>
        <source>エクスポートが途中で終わりました</source>
        <translation>The export ended before it was complete</translation>
    </message>
    <message>
        <source>エクスポートできません</source>
        <translation>Cannot export</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>クリアランス</source>
        <translation>Clearance</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>保存しました: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>値</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>値を直してください: %1</source>
        <translation>Please correct the value: %1</translation>
    </message>
    <message>
        <source>値を直すまでエクスポートできません</source>
        <translation>Nothing can be exported until the values are corrected</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>全体を表示(&amp;F)</source>
        <translation>&amp;Fit to window</translation>
    </message>
    <message>
        <source>円弧で書く</source>
        <translation>As arcs</translation>
    </message>
    <message>
        <source>再生</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>包絡線</source>
        <translation>Envelope</translation>
    </message>
    <message>
        <source>単位</source>
        <translation>Units</translation>
    </message>
    <message>
        <source>厚さ (STEP, STL)</source>
        <translation>Thickness (STEP, STL)</translation>
    </message>
    <message>
        <source>名前を付けて保存(&amp;A)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>回転 t0</source>
        <translation>Turn t0</translation>
    </message>
    <message>
        <source>回転の再生/停止(&amp;P)</source>
        <translation>&amp;Play/pause the turn</translation>
    </message>
    <message>
        <source>図形の値</source>
        <translation>Figure</translation>
    </message>
    <message>
        <source>図形の値を読めません</source>
        <translation>The figures cannot be read</translation>
    </message>
    <message>
        <source>基準曲線のオフセット</source>
        <translation>Base offset</translation>
    </message>
    <message>
        <source>新規(&amp;N)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>書き出しました: %1</source>
        <translation>Exported: %1</translation>
    </message>
    <message>
        <source>書く部品 (なし: すべて)</source>
        <translation>Parts to write (none: all)</translation>
    </message>
    <message>
        <source>最近使った設計(&amp;R)</source>
        <translation>&amp;Recent designs</translation>
    </message>
    <message>
        <source>無題</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>終了(&amp;Q)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>計算を中止しました</source>
        <translation>Computation cancelled</translation>
    </message>
    <message>
        <source>エクスポートを中止しました</source>
        <translation>Export stopped</translation>
    </message>
    <message>
        <source>設計「%1」は変更されています。保存しますか?</source>
        <translation>The design "%1" has changed. Save it?</translation>
    </message>
    <message>
        <source>設計を保存できません</source>
        <translation>Cannot save the design</translation>
    </message>
    <message>
        <source>設計を名前を付けて保存</source>
        <translation>Save the design as</translation>
    </message>
    <message>
        <source>設計を開く</source>
        <translation>Open a design</translation>
    </message>
    <message>
        <source>設計を開けません</source>
        <translation>Cannot open the design</translation>
    </message>
    <message>
        <source>設計ファイル (*.zirkora.json *.json);;すべてのファイル (*)</source>
        <translation>Design files (*.zirkora.json *.json);;All files (*)</translation>
    </message>
    <message>
        <source>許容差 (n の代わり)</source>
        <translation>Tolerance (instead of n)</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>部品ごとのレイヤー</source>
        <translation>A layer per part</translation>
    </message>
    <message>
        <source>開く(&amp;O)...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>部屋の面積の表 (*.csv);;部屋の面積のグラフ (*.svg)</source>
        <translation>Chamber areas as a table (*.csv);;Chamber areas as a plot (*.svg)</translation>
    </message>
</context>
</TS>
