object Form: TForm
  Left = 0
  Top = 0
  Width = 320
  Height = 240
  Caption = 'Form'
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  ParentColor = False
  ParentShowHint = False
  ClientHeight = 240
  ClientWidth = 320
  object Speed: TSpeedButton
    Left = 0
    Top = 0
    Width = 23
    Height = 22
    Glyph.Data = {
      AE000000424DAE00000000000000360000002800000006000000060000000100
      180000000000780000000000000000000000000000000000000064FA0078FA28
      8CFA50A0FA78B4FAA0C8FAC8000050C80064C82878C8508CC878A0C8A0B4C8C8
      00003C96005096286496507896788C96A0A096C800002864003C642850645064
      64787864A08C64C800001432002832283C32505032786432A07832C800000000
      001400282800503C00785000A06400C80000}
  end
  object Label: TKxLabel
    Left = 0
    Top = 0
    Width = 69
    Height = 18
    Caption = '<b>bold</b> <a href="x">link</a>'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -15
    Font.Name = 'Sans'
    Font.Style = [fsBold, fsItalic]
    ParentFont = False
    ShowAccelChar = True
    WordWrap = False
  end
  object Pie: TKxPie
    Left = 0
    Top = 0
    Width = 160
    Height = 160
    Values = <
      item
        Value = 1.5
        Color = clBlack
        Legend = ''
        Caption = 'v0'
      end
      item
        Value = 2.5
        Color = 80
        Legend = ''
        Caption = 'v1'
      end
      item
        Value = 3.5
        Color = 160
        Legend = ''
        Caption = 'v2'
      end>
  end
  object PngSpeed: TKxPngSpeedButton
    Left = 0
    Top = 0
    Width = 23
    Height = 22
    Glyph.Data = {
      FE000000424DFE0000000000000036000000280000000A000000050000000100
      200000000000C80000000000000000000000000000000000000050C800FF64C8
      28FF78C850FF8CC878FFA0C8A0FF8CCC6AFF96CC7EFFA0CC92FFAACCA6FFB4CC
      BAFF3C9600FF509628FF649650FF789678FF8C96A0FF82B36AFF8CB37EFF96B3
      92FFA0B3A6FFAAB3BAFF286400FF3C6428FF506450FF646478FF7864A0FF789A
      6AFF829A7EFF8C9A92FF969AA6FFA09ABAFF143200FF283228FF3C3250FF5032
      78FF6432A0FF6E816AFF78817EFF828192FF8C81A6FF9681BAFF000000FF1400
      28FF280050FF3C0078FF5000A0FF64686AFF6E687EFF786892FF8268A6FF8C68
      BAFF}
    NumGlyphs = 2
    PngImage.Data = {
      89504E470D0A1A0A0000000D4948445200000005000000050802000000020DB1
      B20000001A4944415408D763646060D0601081231606231106060422950F0093
      A8035AD7772C000000000049454E44AE426082}
  end
  object Grid: TKxGrid
    Left = 0
    Top = 0
    Width = 200
    Height = 100
    MoveDelta = 1
    BackGroundColor = clBlack
    GridLinesColor = clGreen
    ScaleColor = clGreen
    TypeScale = TS_Percent
    ScaleLabel = '%'
    BottomScaleValue = 0
    TopScaleValue = 100
    GridHeight = 15
    GridWidth = 15
    TopBevelHeight = 5
    BottomBevelHeight = 5
    GridThickness = 1
    ShowScale = True
    EnableMiddleValue = False
    Graphs = <>
    MarkerLines = <>
  end
  object Cats: TKxCategoryGroup
    Left = 170
    Top = 0
    Width = 160
    Height = 240
    TabOrder = 0
    VertScrollBar.Range = 40
    States.Disabled.Raised = False
    States.Disabled.TextColor = clGray
    States.Disabled.BodyColor = clSilver
    States.Disabled.ShadowColor = clSilver
    States.Disabled.BorderColor = clGray
    States.Normal.Raised = False
    States.Normal.TextColor = clBlack
    States.Normal.BodyColor = clWhite
    States.Normal.ShadowColor = clWhite
    States.Normal.BorderColor = clWhite
    States.Highlited.Raised = True
    States.Highlited.TextColor = clBlack
    States.Highlited.BodyColor = clSilver
    States.Highlited.ShadowColor = clSilver
    States.Highlited.BorderColor = clGray
    States.Selected.Raised = False
    States.Selected.TextColor = clBlack
    States.Selected.BodyColor = clSilver
    States.Selected.ShadowColor = clSilver
    States.Selected.BorderColor = clGray
    Categories = <
      item
        Tag = 0
        Visible = True
        Caption = 'TKxCategoryGroupItem 0'
        ImageIndex = -1
        Enabled = True
        Selected = False
      end
      item
        Tag = 0
        Visible = True
        Caption = 'TKxCategoryGroupItem 1'
        ImageIndex = -1
        Enabled = True
        Selected = False
      end>
    CategoryHeight = 20
    CategoryOffset = 5
    CategorySpacing = 0
    AllowAllUp = True
    SelectionParams.SelectedIndex = -1
    SelectionParams.EdgeWidth = 5
  end
  object KxButton: TKxButton
    Left = 0
    Top = 0
    Width = 75
    Height = 25
    Caption = 'KxButton'
    DoubleBuffered = True
    TabOrder = 1
    Alignment = taCenter
    ColorDisabled = clBlack
    ColorDown = clBlack
    ColorDownFocused = clBlack
    ColorHilite = clBlack
    ColorHiliteFocused = clBlack
    ColorNormal = clBlack
    ColorNormalFocused = clBlack
    FocusBottom = 2
    FocusLeft = 2
    FocusRight = 2
    FocusTop = 2
    GroupIndex = 0
    Margin = 4
    OwnerDrawFocus = False
    PlaySound = True
    PushButton = True
    VertMargin = 0
  end
  object List: TKxListView
    Left = 0
    Top = 0
    Width = 260
    Height = 170
    Caption = 'List'
    TabOrder = 2
    VertScrollBar.Range = 30
    Sections.Font.Charset = DEFAULT_CHARSET
    Sections.Font.Color = clWindowText
    Sections.Font.Height = -11
    Sections.Font.Name = 'Tahoma'
    Sections.Font.Style = [fsBold]
    Sections.HeaderTextOffset = 5
    Sections.ItemsOffset = 5
    Sections = <>
    Style = lsNormal
    Header.BorderWidth = 0
    Header.Font.Charset = DEFAULT_CHARSET
    Header.Font.Color = clWindowText
    Header.Font.Height = -11
    Header.Font.Name = 'Tahoma'
    Header.Font.Style = []
    Header.Sections = <>
    Header.Style = hsButtons
    Header.Height = 18
  end
  object Pages: TKxPageControl
    Left = 0
    Top = 0
    Width = 289
    Height = 193
    TabOrder = 3
  end
  object Group: TKxGroup
    Left = 0
    Top = 0
    Width = 170
    Height = 240
    VertScrollBar.Margin = 10
  end
  object Panel: TKxPanel
    Left = 0
    Top = 0
    Width = 160
    Height = 120
    Caption = 'Panel'
    TabOrder = 5
  end
  object Images: TImageList
    Height = 4
    Width = 4
    Bitmap = {
      4B58494C01000000040000000400000002000000000000FF140028FF280050FF
      3C0078FF143200FF283228FF3C3250FF503278FF286400FF3C6428FF506450FF
      646478FF3C9600FF509628FF649650FF789678FF00000000140028FF280050FF
      3C0078FF143200FF283228FF3C3250FF503278FF286400FF3C6428FF506450FF
      646478FF3C9600FF509628FF649650FF789678FF}
  end
  object Pngs: TKxPngImageCollection
    Items = <
      item
        PngImage.Data = {
          89504E470D0A1A0A0000000D4948445200000003000000030802000000D94A22
          E80000001C4944415408D763646060D06010D160106161301261601061406601
          00152C015EFB5BB5830000000049454E44AE426082}
        Name = 'PngImage0'
      end>
  end
  object PngList: TKxPngImageList
    PngImageCollection = Pngs
    Bitmap = {}
  end
end
