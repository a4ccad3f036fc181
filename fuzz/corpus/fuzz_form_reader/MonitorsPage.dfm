object MonitorsPage: TMonitorsPage
  Left = 0
  Top = 0
  ClientHeight = 540
  ClientWidth = 790
  object HistoryTitle: TLabel
    Left = 16
    Top = 12
    Width = 560
    Height = 17
    AutoSize = False
    Caption = 'Processor and memory load, one step every quarter second'
  end
  object CpuTitle: TLabel
    Left = 600
    Top = 12
    Width = 80
    Height = 17
    AutoSize = False
    Caption = 'Processor'
  end
  object MemoryTitle: TLabel
    Left = 690
    Top = 12
    Width = 80
    Height = 17
    AutoSize = False
    Caption = 'Memory'
  end
  object History: TKxGrid
    Left = 16
    Top = 36
    Width = 560
    Height = 240
    MoveDelta = 2
    BackGroundColor = clBlack
    GridLinesColor = clGreen
    ScaleColor = clLime
    TypeScale = TS_Percent
    ScaleLabel = '%'
    BottomScaleValue = 0
    TopScaleValue = 100
    GridHeight = 20
    GridWidth = 20
    TopBevelHeight = 6
    BottomBevelHeight = 6
    GridThickness = 1
    ShowScale = True
    EnableMiddleValue = True
    Graphs = <
      item
        ValueName = 'Processor'
        DynamicValue = 0
        BottomShowLineColor = clLime
        TopShowLineColor = clRed
        LineThickness = 2
        BarThickness = 4
        BarShowLine = False
      end
      item
        ValueName = 'Memory'
        DynamicValue = 0
        BottomShowLineColor = clAqua
        TopShowLineColor = clYellow
        LineThickness = 1
        BarThickness = 4
        BarShowLine = False
      end>
    MarkerLines = <
      item
        Color = clMaroon
        Thickness = 1
        Position = 80
        Style = psDash
      end>
  end
  object CpuMeter: TKxSimpleGrid
    Left = 600
    Top = 36
    Width = 70
    Height = 240
    Style = DS_Acid
    BackGroundColor = clSilver
    GridLinesColor = clAqua
    TopShowLineColor = clRed
    BottomShowLineColor = clLime
    ScaleColor = clAqua
    GridThickness = 2
    Value = 0
  end
  object MemoryMeter: TKxSimpleGrid
    Left = 690
    Top = 36
    Width = 70
    Height = 240
    Style = DS_XPStyle
    BackGroundColor = clWhite
    GridLinesColor = clSkyBlue
    TopShowLineColor = clRed
    BottomShowLineColor = clGreen
    ScaleColor = clSkyBlue
    GridThickness = 3
    Value = 0
  end
  object TrafficTitle: TLabel
    Left = 16
    Top = 292
    Width = 560
    Height = 17
    AutoSize = False
    Caption = 'Network traffic in bars, a numeric scale'
  end
  object Traffic: TKxGrid
    Left = 16
    Top = 316
    Width = 560
    Height = 140
    MoveDelta = 1
    BackGroundColor = clNavy
    GridLinesColor = clTeal
    ScaleColor = clWhite
    TypeScale = TS_Numeric
    ScaleLabel = 'MB/s'
    BottomScaleValue = 0
    TopScaleValue = 50
    GridHeight = 14
    GridWidth = 28
    TopBevelHeight = 5
    BottomBevelHeight = 5
    GridThickness = 1
    ShowScale = True
    EnableMiddleValue = False
    Graphs = <
      item
        ValueName = 'Received'
        DynamicValue = 0
        BottomShowLineColor = clBlue
        TopShowLineColor = clFuchsia
        LineThickness = 2
        BarThickness = 5
        BarShowLine = True
      end>
    MarkerLines = <>
  end
  object Pulse: TTimer
    Interval = 250
    OnTimer = PulseTimer
  end
end
